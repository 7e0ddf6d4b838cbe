/*
 * Hands the partner registration on to registerPartyWindows, declared with the pick lists.
 */
#include "partners/register_partners.h"

#include "partners/pick_list.h"

void registerPartnerForms() { registerPartyWindows(); }
