#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

#include "app/prompts.h"

namespace qm {

// Answers the window's dialogs from the test: `onExec` plays the user in a
// dialog and returns its result; messages are recorded instead of shown.
class ScriptedPrompts : public Prompts {
public:
    std::function<int(QDialog&)> onExec = [](QDialog&) { return int(QDialog::Rejected); };
    std::function<std::optional<QString>()> onSaveFile = [] { return std::nullopt; };
    std::function<bool()> onConfirm = [] { return false; };
    QStringList messages;  // "title: text" of every warning and error
    QStringList proposedNames, questions;  // what the save dialog proposed; "title: text" of every question

    int exec(QDialog& dialog) override { return onExec(dialog); }
    void warning(QWidget*, const QString& title, const QString& text) override { messages << title + ": " + text; }
    void error(QWidget*, const QString& text) override { messages << "Quillmount: " + text; }
    std::optional<QString> saveFile(QWidget*, const QString& proposed, const QString&,
                                    codecs::SaveOptions&) override {
        proposedNames << proposed;
        return onSaveFile();
    }
    bool confirm(QWidget*, const QString& title, const QString& text) override {
        questions << title + ": " + text;
        return onConfirm();
    }
};

}  // namespace qm
