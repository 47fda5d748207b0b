// SPDX-License-Identifier: GPL-2.0-or-later
// The help window: one topic for each tab, a topic of the server settings and the contents,
// made from the settings' descriptions and the defaults file under short introductions, with
// links, Back and Forward.
#pragma once

#include <QWidget>

#include <filesystem>
#include <string>
#include <string_view>

#include "store/settings_table.h"

class QTextBrowser;
class QToolButton;

class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    // `defaultsFile` gives the defaults the topics show.
    explicit CHelpWindow(const std::filesystem::path& defaultsFile, QWidget* parent = nullptr);

    // Shows the topic "contents", "server-settings" or "page-<template number>" and brings
    // the window to the front.
    void ShowTopic(std::string_view topic);
    // The topic shown now.
    std::string CurrentTopic() const;
    QTextBrowser* Browser() const { return m_pBrowser; }

    // The HTML of a topic, or an empty string for a topic there is none of.
    std::string TopicHtml(std::string_view topic) const;

private:
    SettingsTable m_defaults;
    QTextBrowser* m_pBrowser = nullptr;
};
