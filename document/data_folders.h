// The data folders. On Windows they sat at the root of the current drive
// ("\My Quillon Industries Data\TEP"); here they are the same folder names
// under the user's home directory.
#pragma once

#include <filesystem>

// $HOME, or the password database's home folder when HOME is unset or empty.
std::filesystem::path HomeFolder();
// ~/My Quillon Industries Data
std::filesystem::path DataFolder();
// ~/My Quillon Industries Data/TEP: where the file dialogs open.
std::filesystem::path TepDataFolder();
// ~/My Quillon Industries Data/TEP/Untitled.cfg: the untitled document's file.
std::filesystem::path UntitledConfigPath();
// Creates the outer folder, then the TEP folder; a folder that exists or
// cannot be made is passed over.
void CreateDataFolders();
