// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed values of the program that an administrator may want to find in one place.
#pragma once

// The master server that the General page puts back when its field is left empty.
inline constexpr const char* kDefaultMasterServer = "master.q2servers.com";

// Where the header of every written config file asks for bug reports.
inline constexpr const char* kBugReportAddress = "cfgwright-bugs@vandreth.net";

// The header text of written config files when the user has set none.
inline constexpr const char* kDefaultHeaderText = "John Doe's Server";

// The version page that Help > Check Skarrow Version fetches unless the user set another.
inline constexpr const char* kDefaultUpdateUrl = "http://www.vandreth.net/cfgwright/version.txt";

// The ngStats vendor's folder below the Quake II directory; the ngStats configuration files lie
// in its "ngStats" folder.
inline constexpr const char* kNgStatsVendorFolder = "dirozave.com";

// The copyright and licence lines that --version of both programs and the About box show
// under the program's name and version.
inline constexpr const char* kCopyrightNotice = "Copyright (C) 2026 Vandreth";
inline constexpr const char* kLicenseNotice =
    "License GPL-2.0-or-later: GNU GPL version 2 or later\n"
    "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";
