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
