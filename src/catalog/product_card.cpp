// The product card and its copies.
void registerProductCards() {}
