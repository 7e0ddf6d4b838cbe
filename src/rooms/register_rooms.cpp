/*
 * Pairs window names with the room form classes in the Forms registry, through which the board
 * opens windows such as Win::MATRIZ2b.
 */
#include "rooms/register_rooms.h"

#include "forms/forms.h"
#include "rooms/computer_products_window.h"
#include "rooms/data_folder_import_window.h"
#include "rooms/configuration_window.h"
#include "rooms/room_board_window.h"
#include "rooms/program_options_window.h"
#include "rooms/campaign_actions_window.h"

// The names are easily confused: MATRIZ is DataFolderImportWindow, while MATRIZ2b is
// ConfigurationWindow.
void registerRoomForms()
{
    Forms::registerForm<RoomBoardWindow>(Win::frm_excel);
    Forms::registerForm<ConfigurationWindow>(Win::MATRIZ2b);
    Forms::registerForm<DataFolderImportWindow>(Win::MATRIZ);
    Forms::registerForm<ProgramOptionsWindow>(Win::frmconfig);
    Forms::registerForm<ComputerProductsWindow>(Win::Form1);
    Forms::registerForm<CampaignActionsWindow>(Win::frmeventos);
}
