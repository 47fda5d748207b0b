// SPDX-License-Identifier: GPL-2.0-or-later
// The server config file: a Quake II console script of "set" lines that the game server
// executes at start. One format serves writing the whole table and reading values back: the
// reader follows it as the server runs it, the writer lays out a save that keeps what it runs.
#pragma once

#include "config_reader.h"
#include "config_writer.h"
