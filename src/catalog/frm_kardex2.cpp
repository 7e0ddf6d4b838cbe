// The product pickers.
void registerProductPickers() {}
