/*
 * Declares the one call that registers the room windows.
 */
#pragma once
void registerRoomForms();
