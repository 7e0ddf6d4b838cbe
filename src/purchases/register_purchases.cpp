#include "purchases/register_purchases.h"

void registerPurchaseForms()
{
}
