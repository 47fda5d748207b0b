// SPDX-License-Identifier: GPL-2.0-or-later
// A platform whose message boxes and file dialogs are answered from a script. A box that the
// script did not expect fails the test; everything shown or started is recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// Keeps two scripts, one of message box answers and one of file dialog answers, each used up front
// to back, and holds the profile, the current directory and the status line in memory. A test
// queues its answers before the code under test asks for them, then reads the public fields to see
// what happened. Those fields also steer later calls: a test may fill the profile beforehand or
// make writes and process starts fail. Answers still queued at destruction fail the test.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        std::string text;
        unsigned style = 0;
        std::string title;
        // Compares all three fields, so a test can check a recorded box as a whole.
        friend bool operator==(const Message&, const Message&) = default;
    };
    struct Process {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDirectory;
    };

    ~ScriptedPlatform() override {
        for (const Expected& left : m_expected) {
            ADD_FAILURE() << "expected message box never shown: " << left.message.text;
        }
        for (std::size_t i = 0; i < m_fileAnswers.size(); ++i) {
            ADD_FAILURE() << "expected file dialog never shown";
        }
    }

    // The next message box must show `text` with `style`; it answers `answer`.
    void ExpectMessage(std::string text, unsigned style, int answer, std::string title = {}) {
        // The title is compared too: when it is left out, the box must have an empty one.
        m_expected.push_back({{std::move(text), style, std::move(title)}, answer});
    }
    // The next file dialog answers with `fullPath`, or is cancelled when it is nothing.
    void AnswerFileDialog(std::optional<std::filesystem::path> fullPath) {
        m_fileAnswers.push_back(std::move(fullPath));
    }
    // Lets a test check midway that both scripts are used up, before the destructor does.
    bool AllAnswered() const { return m_expected.empty() && m_fileAnswers.empty(); }

    int ShowMessage(std::string_view text, unsigned style, std::string_view title) override {
        const Message shown{std::string(text), style, std::string(title)};
        // Recorded before the script is consulted, so an unexpected box is listed here as well.
        messages.push_back(shown);
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected message box: \"" << text << "\" style " << style;
            return Id::Failed;
        }
        // A copy, because pop_front destroys the element that front refers to. The entry is used
        // up and its answer returned even when the comparisons below fail, so later boxes still
        // meet their own entries.
        const Expected expected = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(shown.text, expected.message.text);
        EXPECT_EQ(shown.style, expected.message.style) << shown.text;
        EXPECT_EQ(shown.title, expected.message.title) << shown.text;
        return expected.answer;
    }

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) override {
        const auto it = profile.find(Key(section, key));
        // A stored empty string comes back as it is; the default serves only for a key that is
        // absent.
        return it == profile.end() ? std::string(defaultValue) : it->second;
    }
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) override {
        const auto it = profile.find(Key(section, key));
        // The default is not used for text that is no number: atoi turns "12x" into 12 and "x"
        // into 0.
        return it == profile.end() ? defaultValue : std::atoi(it->second.c_str());
    }
    bool HasProfileValue(std::string_view section, std::string_view key) override {
        return profile.contains(Key(section, key));
    }
    bool WriteProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override {
        if (profileWritable) {
            profile[Key(section, key)] = std::string(value);
        }
        return profileWritable;
    }
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override {
        return WriteProfileString(section, key, std::to_string(value));
    }
    bool RemoveProfileValue(std::string_view section, std::string_view key) override {
        profile.erase(Key(section, key));
        return profileWritable;
    }
    // Public, so that a test can build the same keys when it fills or reads the profile.
    static std::string Key(std::string_view section, std::string_view key) {
        return std::string(section) + "/" + std::string(key);
    }

    std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) override {
        dialogs.push_back(request);
        if (m_fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        const std::optional<std::filesystem::path> answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        // An empty queue is a failure, but a queued nullopt is a scripted cancel, which leaves the
        // current directory alone.
        if (!answer) {
            return std::nullopt;
        }
        // Choosing a file also moves the current directory: "/maps/a.cfg" sets it to "/maps" and
        // returns the full path with the name "a.cfg".
        currentDirectory = answer->parent_path().string();
        return FileDialogResult{answer->string(), answer->filename().string()};
    }

    std::optional<std::string> CurrentDirectory() override { return currentDirectory; }
    // Accepts any path without looking at the disk; the test process's own working directory stays
    // put.
    bool ChangeDirectory(const std::string& path) override {
        currentDirectory = path;
        return true;
    }

    bool StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override {
        // The attempt is recorded even when processesStart makes it report failure.
        processes.push_back({program, arguments, workingDirectory});
        return processesStart;
    }

    void SetStatusLine(std::string_view text) override { statusLine = std::string(text); }

    bool OpenInEditor(const std::string& path) override {
        editorFiles.push_back(path);
        return processesStart;
    }

    std::vector<Message> messages;
    std::vector<FileDialogRequest> dialogs;
    std::map<std::string, std::string> profile;  // "Section/Key" -> value
    bool profileWritable = true;
    // Set to nullopt to have CurrentDirectory return nothing.
    std::optional<std::string> currentDirectory = "/start";
    std::vector<Process> processes;
    // The result of both StartProcess and OpenInEditor.
    bool processesStart = true;
    std::string statusLine;
    std::vector<std::string> editorFiles;

private:
    struct Expected {
        Message message;
        int answer;
    };
    std::deque<Expected> m_expected;
    std::deque<std::optional<std::filesystem::path>> m_fileAnswers;
};
