// SPDX-License-Identifier: GPL-2.0-or-later
// Small configs generated from the line forms the game's parser knows, run by the real
// dedicated server and read by the config reader: for every variable of the table, the reader
// holds the word the server holds, and the file a save writes runs the same on the server.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_server.h"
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
};

Case Generate(std::mt19937& random, int index) {
    auto pickFrom = [&](const auto& pool) {
        return std::string(
            pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)]);
    };
    Case generated{"c" + std::to_string(index), "", ""};
    const bool crlf = random() % 4 == 0;
    const int lines = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < lines; ++i) {
        const LineForm& form = Forms()[random() % Forms().size()];
        const bool info = Flags(form) || random() % 2 == 0;
        Pick pick{info ? pickFrom(kInfoVariables) : pickFrom(kPlainVariables),
                  pickFrom(kPlainVariables), pickFrom(kValues), pickFrom(kValues)};
        generated.text += form.line(pick) + (crlf ? "\r\n" : "\n");
        generated.forms += std::string(form.name) + ", ";
    }
    if (random() % 5 == 0) {
        generated.text.pop_back();  // no line end after the last line
        if (crlf) {
            generated.text.pop_back();
        }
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

std::string ResetConfig(const SettingsTable& table) {
    std::string reset;
    for (std::size_t i = 0; i + 2 < table.Count(); ++i) {
        const SettingEntry& entry = table.At(i);
        if (!entry.IsSection() && entry.name != "dedicated" && !entry.value.empty()) {
            reset += "set " + entry.name + " " + entry.value + "\n";
        }
    }
    return reset;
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
            const Case generated = Generate(random, index);
            SettingsTable table = marked;
            ConfigReading reading;
            std::istringstream in(generated.text);
            ReadConfigText(in, table, &reading);
            server.AddConfig(generated.name + ".cfg", generated.text);
            server.AddConfig(generated.name + "w.cfg",
                             FormatConfigFile(table, reading, "h", when));
            for (const std::string& run : {generated.name, generated.name + "w"}) {
                script += "exec reset.cfg\nexec " + run + ".cfg\necho ==== " + run + "\ncvarlist\n";
            }
            cases.push_back(generated);
            tables.push_back(std::move(table));
        }
        std::map<std::string, CvarValues> held = server.Run(script);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const CvarValues& before = held[cases[c].name];
            const CvarValues& after = held[cases[c].name + "w"];
            ASSERT_FALSE(before.empty()) << server.Output();
            for (std::size_t i = 0; i + 2 < tables[c].Count(); ++i) {
                const SettingEntry& entry = tables[c].At(i);
                if (entry.IsSection() || entry.name == "dedicated" || entry.value.empty()) {
                    continue;
                }
                const std::string server_value =
                    before.count(entry.name) ? before.at(entry.name) : "(none)";
                const std::string saved = after.count(entry.name) ? after.at(entry.name) : "(none)";
                EXPECT_EQ(GameWord(entry.value), server_value)
                    << entry.name << " read otherwise than the server runs it; forms "
                    << cases[c].forms << "in:\n"
                    << Escaped(cases[c].text);
                // With Public Server on, a saved file ends with "setmaster", which makes the
                // server public with the value 1.
                if (entry.name == "public" && tables[c].GetSettingInt("public") != 0) {
                    EXPECT_EQ(saved, "1");
                    continue;
                }
                EXPECT_EQ(saved, server_value)
                    << entry.name << " runs otherwise after a save; forms " << cases[c].forms
                    << "in:\n"
                    << Escaped(cases[c].text);
            }
        }
    }
}

}  // namespace
