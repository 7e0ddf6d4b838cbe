// The program's relative relocations are packed (DT_RELR, see CMakeLists.txt): the C library
// loads such a program only if it names the library's version that reads them, which the
// linker we use does not add of itself. Taking the address of that version's symbol names it.
extern "C" const char GLIBC_ABI_DT_RELR;
extern "C" const char* const mostrador_relr_version = &GLIBC_ABI_DT_RELR;
