/*
 * Declares the single call that registers the room report windows.
 */
#pragma once
void registerRoomReportForms();
