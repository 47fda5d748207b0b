// SPDX-License-Identifier: GPL-2.0-or-later
// The program's commands: their numbers, menu texts and prompts. The text of a prompt before
// "\n" shows in the status line while the user points at the command, the text after it is
// the toolbar tooltip.
#pragma once

// Gives each command one fixed number and ties that number to the words the user sees. The
// enumerators are the identity, and a table row joins an enumerator to an object name, a menu text
// and a prompt. All of it is constant data that can be read at compile time, so there is no set-up
// step and no order of calls. A new command shown in a menu needs both an enumerator and a row,
// since neither is derived from the other.
enum CommandId : int {
    // The values are written out one by one, so adding or removing a command leaves the numbers of
    // the others as they are. The order of the lines has no effect; what must hold is that no two
    // commands share a number.
    ID_CHECK_VERSION = 32771,
    ID_PROGRAM_SETTINGS = 32772,
    ID_HELP_SERVER_SETTINGS = 32774,
    ID_RUN_QUAKE2 = 32775,
    ID_RESET_DEFAULTS = 32776,
    ID_FIND_SETTING = 32790,
    ID_VIEW_HIGHLIGHT_CHANGED = 32791,
    ID_VIEW_CHANGED_SETTINGS = 32792,
    ID_VIEW_SCRIPT = 32793,
    ID_VIEW_CHECK = 32794,
    ID_SERVER_CONNECT = 32795,
    ID_SERVER_STATUS = 32796,
    ID_SERVER_CONSOLE = 32797,
    ID_SERVER_COMPARE = 32798,
    ID_VIEW_MAPS = 32799,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    // The one number here without a row in kCommands: it has no fixed text to give. A search of
    // the table for 57616 finds nothing, so code that looks up a row must allow for that. The
    // numbers after it, 57617 to 57633, are not used by another command.
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so a row can be copied freely and nothing has to be released.
struct CommandInfo {
    CommandId id;
    // Spelled exactly as the enumerator in the row. Nothing checks this at compile time, so
    // renaming an enumerator means changing the string by hand as well.
    const char* name;    // the action's object name
    // The letter after "&" is the mnemonic: "Print Pre&view" answers to V. Two rows have the same
    // text, "Help", so this can't serve as a key to find a command.
    const char* text;    // the menu text, with its mnemonic
    // A reader has to cope with three shapes: both parts, as in "Create a new document\nNew";
    // status text alone, as for ID_PROGRAM_SETTINGS, which has no "\n"; and the empty string of
    // ID_CHECK_VERSION. It is never null in the table.
    const char* prompt;  // "status text\ntooltip", or empty
};

// The rows don't follow the numbers: ID_RESET_DEFAULTS, 32776, comes after ID_FILE_SAVE_AS, 57604.
// Find a row by comparing its id, not by computing an index or by a binary search. The array takes
// its length from the rows, so no count needs updating.
inline constexpr CommandInfo kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", "&New", "Create a new document\nNew"},
    {ID_FILE_OPEN, "ID_FILE_OPEN", "&Open...", "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "ID_FILE_SAVE", "&Save", "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", "Save &As...",
     "Save the active document with a new name\nSave As"},
    {ID_RESET_DEFAULTS, "ID_RESET_DEFAULTS", "Reset to &Defaults",
     "Reset options to default\nReset"},
    {ID_RUN_QUAKE2, "ID_RUN_QUAKE2", "Run &Quake2", "Run Quake2 with current CFG file\nRun Q2!"},
    {ID_FILE_PRINT, "ID_FILE_PRINT", "&Print...", "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", "Print Pre&view",
     "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", "P&rint Setup...",
     "Change the printer and printing options\nPrint Setup"},
    {ID_APP_EXIT, "ID_APP_EXIT", "E&xit", "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", "&Undo", "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "ID_EDIT_REDO", "&Redo", "Redo the previously undone action\nRedo"},
    {ID_EDIT_CUT, "ID_EDIT_CUT", "Cu&t", "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "ID_EDIT_COPY", "&Copy", "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", "&Paste", "Insert Clipboard contents\nPaste"},
    {ID_EDIT_SELECT_ALL, "ID_EDIT_SELECT_ALL", "Select &All",
     "Select the entire entry\nSelect All"},
    {ID_PROGRAM_SETTINGS, "ID_PROGRAM_SETTINGS", "&Settings",
     "Change the various Settings to Skarrow"},
    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "&Status Bar",
     "Show or hide the status bar\nToggle StatusBar"},
    {ID_FIND_SETTING, "ID_FIND_SETTING", "&Find Setting...",
     "Find a setting by its label, variable or value\nFind Setting"},
    {ID_VIEW_HIGHLIGHT_CHANGED, "ID_VIEW_HIGHLIGHT_CHANGED", "&Highlight Changed Settings",
     "Mark the settings that differ from the defaults\nHighlight Changed Settings"},
    {ID_VIEW_CHANGED_SETTINGS, "ID_VIEW_CHANGED_SETTINGS", "&Changed Settings",
     "List every setting that differs from the defaults\nChanged Settings"},
    {ID_VIEW_SCRIPT, "ID_VIEW_SCRIPT", "Sc&ript",
     "Show the script a save would write, and what it changes in the file\nScript"},
    {ID_VIEW_CHECK, "ID_VIEW_CHECK", "Check C&onfiguration",
     "List what the game or the pages would not read as meant\nCheck Configuration"},
    {ID_VIEW_MAPS, "ID_VIEW_MAPS", "&Maps",
     "List the maps installed in the Quake2 Directory, and pick the starting map\nMaps"},
    {ID_SERVER_CONNECT, "ID_SERVER_CONNECT", "&Connect to Server...",
     "Choose the running server to ask and its remote console password\nConnect to Server"},
    {ID_SERVER_STATUS, "ID_SERVER_STATUS", "Server &Status",
     "Show the running server's information and players\nServer Status"},
    {ID_SERVER_CONSOLE, "ID_SERVER_CONSOLE", "&Remote Console",
     "Send commands to the running server's console\nRemote Console"},
    {ID_SERVER_COMPARE, "ID_SERVER_COMPARE", "Com&pare with Server",
     "List the settings the running server holds otherwise, and push them\nCompare with "
     "Server"},
    {ID_HELP_FINDER, "ID_HELP_FINDER", "&Help Topics", "List Help topics\nHelp Topics"},
    {ID_HELP_SERVER_SETTINGS, "ID_HELP_SERVER_SETTINGS", "&Skarrow Server Settings",
     "Help of Skarrow Commands\nSkarrow CFG Help"},
    {ID_CHECK_VERSION, "ID_CHECK_VERSION", "&Check Skarrow Version", ""},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "&About Cfgwright...",
     "Display program information, version number and copyright\nAbout"},
    {ID_CONTEXT_HELP, "ID_CONTEXT_HELP", "Help",
     "Display help for clicked on buttons, menus and windows\nHelp"},
    {ID_HELP, "ID_HELP", "Help", "Display help for current task or command\nHelp"},
};

// The idle text of the status line.
inline constexpr const char* kIdleStatusText = "For Help, press F1";
