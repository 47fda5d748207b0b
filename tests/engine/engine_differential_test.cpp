// SPDX-License-Identifier: GPL-2.0-or-later
// Small configs generated from the line forms the game's parser knows, run by the real
// dedicated server and read by the config reader, with the files they exec and the aliases
// they call: for every variable of the table, the reader holds the word the server holds, and
// the file a save writes runs the same on the server.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_server.h"
#include "game/server_command.h"
#include "store/config_file.h"
#include "support/shipped_defaults.h"

namespace {

// Every generated config starts from this mark in the variables it uses.
constexpr const char* kMark = "@";

struct Pick {
    std::string variable;  // the variable a line sets
    std::string other;     // a second one, for lines with two commands
    std::string value;
    std::string otherValue;
};

// A line form of the game's parser, and whether it suits a variable that holds server
// information (flags and refused values are tried only on those, so that no case leaves a
// variable of the next one flagged).
struct LineForm {
    const char* name;
    std::function<std::string(const Pick&)> line;
};

std::string Capitalised(std::string text) {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

const std::vector<LineForm>& Forms() {
    static const std::vector<LineForm> forms = {
        {"set", [](const Pick& p) { return "set " + p.variable + " " + p.value; }},
        {"quoted value",
         [](const Pick& p) { return "set " + p.variable + " \"" + p.value + "\""; }},
        {"Set", [](const Pick& p) { return "Set " + p.variable + " " + p.value; }},
        {"SET", [](const Pick& p) { return "SET " + p.variable + " " + p.value; }},
        {"quoted name",
         [](const Pick& p) { return "set \"" + p.variable + "\" \"" + p.value + "\""; }},
        {"comment after",
         [](const Pick& p) { return "set " + p.variable + " " + p.value + " // x"; }},
        {"quoted comment",
         [](const Pick& p) {
             return "set " + p.variable + " \"" + p.value + "\"   // the \"best\" value";
         }},
        {"flag u", [](const Pick& p) { return "set " + p.variable + " " + p.value + " u"; }},
        {"flag s", [](const Pick& p) { return "set " + p.variable + " " + p.value + " s"; }},
        {"bad flag", [](const Pick& p) { return "set " + p.variable + " " + p.value + " x"; }},
        {"two values",
         [](const Pick& p) { return "set " + p.variable + " " + p.value + " " + p.otherValue; }},
        {"no value", [](const Pick& p) { return "set " + p.variable; }},
        {"bare", [](const Pick& p) { return p.variable + " " + p.value; }},
        {"bare extra",
         [](const Pick& p) { return p.variable + " " + p.value + " " + p.otherValue; }},
        {"name alone", [](const Pick& p) { return p.variable; }},
        {"joined",
         [](const Pick& p) {
             return "set " + p.variable + " " + p.value + "; set " + p.other + " " + p.otherValue;
         }},
        {"after comment",
         [](const Pick& p) { return "// note; set " + p.variable + " " + p.value; }},
        {"in comment",
         [](const Pick& p) {
             return "set " + p.variable + " " + p.value + " // a; set " + p.other + " " +
                    p.otherValue;
         }},
        {"unmatched quote", [](const Pick& p) { return "set " + p.variable + " \"" + p.value; }},
        {"quote in comment",
         [](const Pick& p) { return "set " + p.variable + " " + p.value + " // it\"s"; }},
        {"hash", [](const Pick& p) { return "set " + p.variable + " " + p.value + "#x"; }},
        {"slashes in word",
         [](const Pick& p) { return "set " + p.variable + " " + p.value + "//x"; }},
        {"comment after quote",
         [](const Pick& p) { return "set " + p.variable + " \"" + p.value + "\"//c"; }},
        {"other case", [](const Pick& p) { return "set " + Capitalised(p.variable) + " 99"; }},
        {"high bit quoted",
         [](const Pick& p) { return "set " + p.variable + " \"a\xe9" + p.value + "\""; }},
        {"high bit bare", [](const Pick& p) { return "set " + p.variable + " a\xe9" + p.value; }},
        {"semicolon quoted", [](const Pick& p) { return "set " + p.variable + " \"a;b\""; }},
        {"backslash", [](const Pick& p) { return "set " + p.variable + " a\\b"; }},
        {"tabs", [](const Pick& p) { return "\tset\t" + p.variable + "\t" + p.value + "\t"; }},
        {"blank in quotes",
         [](const Pick& p) {
             return "set " + p.variable + " \"" + p.value + " " + p.otherValue + "\"";
         }},
        {"empty quotes", [](const Pick& p) { return "set " + p.variable + " \"\""; }},
        {"trailing semicolon",
         [](const Pick& p) { return "set " + p.variable + " " + p.value + ";"; }},
        {"master", [](const Pick&) { return std::string("setmaster 127.0.0.1"); }},
    };
    return forms;
}

// The engine's server-information variables and the mod's plain ones, in two pools: a flag on
// an engine variable leaves it holding information as before.
constexpr std::array<const char*, 4> kInfoVariables = {"hostname", "timelimit", "fraglimit",
                                                       "maxclients"};
constexpr std::array<const char*, 3> kPlainVariables = {"public", "motd_file", "match_mode"};
constexpr std::array<const char*, 7> kValues = {"5", "12", "0", "-3", "2.5", "abc", "a.txt"};

bool Flags(const LineForm& form) {
    return std::string_view(form.name).starts_with("flag");
}

struct Case {
    std::string name;
    std::string text;
    std::string forms;  // the forms used, to name a failing case
    // The files its "exec" lines run, by name in the mod's folder.
    std::vector<std::pair<std::string, std::string>> files;
    bool aliases = false;  // it calls aliases
    std::string written;   // as a save writes it
};

// A line of a random form, setting variables of the pools to values of the pool.
std::pair<const LineForm*, std::string> RandomLine(std::mt19937& random) {
    auto pickFrom = [&](const auto& pool) {
        return std::string(
            pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)]);
    };
    const LineForm& form = Forms()[random() % Forms().size()];
    const bool info = Flags(form) || random() % 2 == 0;
    const Pick pick{info ? pickFrom(kInfoVariables) : pickFrom(kPlainVariables),
                    pickFrom(kPlainVariables), pickFrom(kValues), pickFrom(kValues)};
    return {&form, form.line(pick)};
}

// Besides the line forms, a config runs other files and aliases: "exec" of a file of one line
// of a random form, "exec" of a file that isn't there, and an alias of two "set" commands,
// defined and called at once or called again later.
Case Generate(std::mt19937& random, int index) {
    Case generated{"c" + std::to_string(index), "", "", {}, false, ""};
    const std::string lineEnd = random() % 4 == 0 ? "\r\n" : "\n";
    const int lines = 1 + static_cast<int>(random() % 4);
    std::vector<std::string> aliases;
    for (int i = 0; i < lines; ++i) {
        const std::string own = generated.name + "_" + std::to_string(i);  // a file or alias
        const auto [form, line] = RandomLine(random);
        switch (random() % 10) {
            case 0:
                // The file may end without a line end: "exec" adds one.
                generated.files.emplace_back(own + ".cfg",
                                             line + (random() % 3 == 0 ? "" : lineEnd));
                generated.text += "exec " + own + ".cfg" + lineEnd;
                generated.forms += "exec (" + std::string(form->name) + "), ";
                break;
            case 1:
                generated.text += "exec nosuch.cfg" + lineEnd;
                generated.forms += "exec of a missing file, ";
                break;
            case 2: {
                const std::string set = "set " + std::string(kInfoVariables[random() % 4]) + " " +
                                        kValues[random() % kValues.size()];
                const std::string plain = "set " + std::string(kPlainVariables[random() % 3]) +
                                          " " + kValues[random() % kValues.size()];
                generated.text +=
                    "alias " + own + " \"" + set + "; " + plain + "\"" + lineEnd + own + lineEnd;
                generated.forms += "alias, ";
                aliases.push_back(own);
                generated.aliases = true;
                break;
            }
            case 3:
                if (!aliases.empty()) {
                    generated.text += aliases.front() + lineEnd;
                    generated.forms += "alias again, ";
                    break;
                }
                [[fallthrough]];
            default:
                generated.text += line + lineEnd;
                generated.forms += std::string(form->name) + ", ";
        }
    }
    if (random() % 5 == 0) {
        // No line end after the last line.
        generated.text.resize(generated.text.size() - lineEnd.size());
    }
    return generated;
}

// The table every case is read over: the shipped defaults, with the mark in the variables the
// cases use; and the config that puts the server into the same state.
SettingsTable MarkedTable() {
    SettingsTable table = ShippedDefaults();
    for (const auto& pool :
         {std::vector<const char*>(kInfoVariables.begin(), kInfoVariables.end()),
          std::vector<const char*>(kPlainVariables.begin(), kPlainVariables.end())}) {
        for (const char* name : pool) {
            std::string value;
            table.GetSettingString(name, value, StringForm::Raw);
            const bool quoted = value.size() >= 2 && value.front() == '"';
            table.SetSettingRaw(name, quoted ? std::string("\"") + kMark + "\"" : kMark);
        }
    }
    // A saved file of a public server calls its master: this machine's own address.
    table.SetSettingRaw(table.At(table.Count() - 2).name, "127.0.0.1");
    return table;
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\n') {
            escaped += "\\n\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            escaped += "\\x" + std::to_string(static_cast<unsigned char>(c));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The forms a case used and its files, to name a failing case.
std::string Described(const Case& generated) {
    std::string described = "forms " + generated.forms + "in:\n" + Escaped(generated.text);
    for (const auto& [name, text] : generated.files) {
        described += "\n" + name + ":\n" + Escaped(text);
    }
    return described;
}

TEST(EngineDifferentialTest, TheReaderHoldsWhatTheServerHoldsForEveryGeneratedConfig) {
    constexpr int kCases = 300;
    constexpr int kCasesPerServer = 100;  // each run's script stays inside the game's buffer
    std::mt19937 random(20261216);
    const SettingsTable marked = MarkedTable();
    std::tm when{};
    for (int first = 0; first < kCases; first += kCasesPerServer) {
        GameServer server;
        server.AddConfig("reset.cfg", ResetConfig(marked));
        std::vector<Case> cases;
        std::vector<SettingsTable> tables;
        std::string script;
        for (int index = first; index < first + kCasesPerServer; ++index) {
            Case generated = Generate(random, index);
            for (const auto& [name, text] : generated.files) {
                server.AddConfig(name, text);
            }
            SettingsTable table = marked;
            ConfigReading reading;
            std::istringstream in(generated.text);
            ReadConfigText(in, table, &reading, CGameFiles(server.DataDir(), kModFolder));
            server.AddConfig(generated.name + ".cfg", generated.text);
            generated.written = FormatConfigFile(table, reading, "h", when);
            server.AddConfig(generated.name + "w.cfg", generated.written);
            for (const std::string& run : {generated.name, generated.name + "w"}) {
                // The server counts alias calls anew after a "wait", as the reader does in a
                // config of its own.
                script += std::string(generated.aliases ? "wait\n" : "") + "exec reset.cfg\nexec " +
                          run + ".cfg\necho ==== " + run + "\ncvarlist\n";
            }
            cases.push_back(std::move(generated));
            tables.push_back(std::move(table));
        }
        std::map<std::string, CvarValues> held = server.Run(script);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const CvarValues& before = held[cases[c].name];
            const CvarValues& after = held[cases[c].name + "w"];
            ASSERT_FALSE(before.empty()) << server.Output();
            for (const SettingEntry* variable : ServerVariables(tables[c])) {
                const SettingEntry& entry = *variable;
                const std::string server_value =
                    before.count(entry.name) ? before.at(entry.name) : "(none)";
                const std::string saved = after.count(entry.name) ? after.at(entry.name) : "(none)";
                EXPECT_EQ(GameWord(entry.value), server_value)
                    << entry.name << " read otherwise than the server runs it; "
                    << Described(cases[c]);
                // With Public Server on, a saved file that ends with "setmaster" (the master did
                // not come unchanged from a file the config runs) makes the server public with
                // the value 1.
                if (entry.name == "public" && tables[c].GetSettingInt("public") != 0 &&
                    cases[c].written.find("\nsetmaster ") != std::string::npos) {
                    EXPECT_EQ(saved, "1")
                        << "a public server after a save; " << Described(cases[c]);
                    continue;
                }
                EXPECT_EQ(saved, server_value)
                    << entry.name << " runs otherwise after a save; " << Described(cases[c]);
            }
        }
    }
}

}  // namespace
