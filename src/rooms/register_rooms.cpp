#include "rooms/register_rooms.h"

#include "forms/forms.h"
#include "rooms/Form1.h"
#include "rooms/MATRIZ.h"
#include "rooms/MATRIZ2b.h"
#include "rooms/frm_excel.h"
#include "rooms/frmconfig.h"
#include "rooms/frmeventos.h"

void registerRoomForms()
{
    Forms::registerForm<frm_excel>(Win::frm_excel);
    Forms::registerForm<MATRIZ2b>(Win::MATRIZ2b);
    Forms::registerForm<MATRIZ>(Win::MATRIZ);
    Forms::registerForm<frmconfig>(Win::frmconfig);
    Forms::registerForm<Form1>(Win::Form1);
    Forms::registerForm<frmeventos>(Win::frmeventos);
}
