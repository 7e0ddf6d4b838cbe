#pragma once
// The parts catalogue window: a member of the grid-dialog family whose list is the
// components of the group chosen on the left, with the suppliers' offers below.
class Form;

Form* newPartsCatalogueDialog();
