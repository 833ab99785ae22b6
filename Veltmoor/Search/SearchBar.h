#pragma once

#include "platform/ui/SearchBar.h"

#include <QString>

#include <optional>

// The product's search bar: flat light grey, no magnifying glass beside the field, the product font for typed
// text, every placeholder prefixed with the mark " †  " (whose dagger the field draws as a small magnifier in the
// placeholder's grey), and a cancel button titled "Apply". The screens that place it
// handle its delegate calls.
class SearchBar : public platform::SearchBar
{
    Q_OBJECT

public:
    // The four characters every placeholder starts with: a blank, a dagger and two blanks.
    static const QString placeholderMark;

    explicit SearchBar(QWidget* parent = nullptr);

    // None until one is set.
    std::optional<QString> placeholder() const { return m_placeholder; }
    // Stores the text with the mark in front, unless it holds the mark already (anywhere in it). The field shows
    // it with each mark's dagger drawn as the magnifier.
    void setPlaceholder(const std::optional<QString>& placeholder);

    // The look of the bar; running it again changes nothing.
    void setupViews();

    // The typed-text look shared by every search bar: the product's regular face at 12 points (the system
    // font when the face is missing), black on the bar's grey. Made once, the first time a bar is set up.
    static void applyAppearanceOnce();

    // Whether assistive technologies and the keyboard reach the field's clear button; the client and
    // agent lists turn it on once their search stops editing.
    void setClearButton(bool isAccessibilityElement);

private:
    std::optional<QString> m_placeholder;
};
