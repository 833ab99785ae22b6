#pragma once

#include "VeltmoorDataModel/DMPhoto.h"
#include "VeltmoorUtils/Enums/BoolState.h"
#include "VeltmoorUtils/Enums/ElementType.h"
#include "VeltmoorUtils/Enums/FormatType.h"
#include "VeltmoorUtils/Enums/SelectType.h"
#include "VeltmoorUtils/Enums/UIType.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How an element's text reads as a value: its kind, the fraction digits shown and the text put
// before it ("$" for money).
struct ElementFormat
{
    FormatType formatType = FormatType::none;
    int decimalPlaces = 0;
    std::optional<QString> prefix;

    // A number kind: integer, money or float.
    bool isNumber() const;
};

// One field of a report form. A value: editing a copy leaves the form it came from unchanged,
// except for the choices made on its shared photos. A copy stays "the same field": it compares
// equal to the element it was copied from, however it was edited, so a screen can hand an edited
// copy back and have it replace the one it came from.
class Element
{
public:
    Element();
    Element(UIType uiType, std::optional<QString> key, std::optional<QString> text = std::nullopt);
    // One element of a form's "elements" list. Never fails: an unknown or missing "element_class"
    // reads as kind none, and every member the object lacks keeps its default.
    explicit Element(const QJsonObject& definition);

    // The listing key that a dotted key ends in ("listing.details.sqft" gives "sqft"); nothing
    // when the key is absent or made of dots alone.
    std::optional<QString> jsonKey() const;
    // The photos chosen, in list order.
    DMPhotoList selectedPhotos() const;
    // A photo choice with no photo to offer (a listing without photos or floor plans): nothing the
    // user does could choose one.
    bool offersNoPhotos() const;

    // ---- Choices (radio, multi-select, radio with sub-selection)
    // Multiple for a multi-select element unless its definition says otherwise; single for the rest.
    SelectType selectType() const { return m_selectType; }
    // The first chosen option, if any.
    std::optional<int> selectedIndex() const;
    // Records a choice: a single-choice element chooses only that option (none clears the choice,
    // and a new main option clears the sub-options chosen under the old one); a multiple-choice
    // element turns that option on or off. An index outside the options changes nothing.
    void setSelectedIndex(std::optional<int> index);
    // The chosen option's label; several chosen labels joined by ", ".
    std::optional<QString> selectedLabel() const;
    QStringList selectionLabels() const;
    QStringList selectedLabels() const;
    // Whether each option is chosen, in option order.
    QList<bool> selectionBool() const { return m_chosen; }
    // The sub-options of the chosen main option; empty when none is chosen.
    QStringList subSelectionTitles() const;
    // The sub-options of one main option, chosen or not; empty for an index outside the options.
    QStringList subSelectionTitles(int option) const;
    // Whether each sub-option of the chosen main option is chosen.
    QList<bool> subSelectionBool() const { return m_subChosen; }
    // Turns a sub-option on or off; false (and no change) for an index outside subSelectionTitles()
    // or for turning on one more than `max` allows.
    bool setSubSelection(bool selected, int index);
    int subSelectionCount() const;
    QStringList selectedSubSelectionTitles() const;

    // ---- Value and checks
    // Whether the user has given the element a value (a chosen photo, an address, a text…).
    bool hasValue() const;
    // A required element needs a value (a photo choice that offers no photo needs none); a text
    // longer than `max` characters (as the user sees them), a number outside [`min`, `max`] or one
    // that does not read, more addresses or chosen photos than `max` make it invalid. A limit of 0
    // is no limit; min and max both 0 leave numbers unlimited.
    bool isValid() const;
    // The value as a report carries it: numbers as numbers, a date as its "MM/dd/yyyy" text, a time
    // as its "h:mm a" text, a Boolean, one choice as its label and several as a list of labels, a
    // radio with sub-selection as the chosen label followed by the chosen sub-options, addresses as
    // a list, photos as the chosen images' addresses in order. None when there is no value or it
    // does not read as its format.
    std::optional<QJsonValue> jsonValue() const;
    // The number the text holds under the element's format (its prefix, blanks and grouping
    // commas ignored); none for a text that is no number.
    std::optional<double> numberValue() const;
    // Back to the value the definition gave.
    void reset();

    ElementType elementType = ElementType::none;
    UIType uiType = UIType::none;
    std::optional<QString> title;
    bool isRequired = false;
    bool isExpanded = false;
    bool photoPreviewPending = false;
    qint64 min = 0;
    qint64 max = 0;
    DMPhotoList photos;
    // The e-mail addresses of a tag-bubble element.
    QStringList tags;
    std::optional<QString> placeholder;
    std::optional<QString> key;
    ElementFormat format;
    std::optional<QString> text;
    BoolState boolState = BoolState::ignore;

    // Same field, whatever was edited (see the class comment).
    friend bool operator==(const Element& a, const Element& b) { return a.m_identity == b.m_identity; }
    friend bool operator!=(const Element& a, const Element& b) { return !(a == b); }

private:
    struct Option
    {
        QString label;
        QStringList subSelections;
    };
    struct Value
    {
        std::optional<QString> text;
        QStringList tags;
        BoolState boolState = BoolState::ignore;
        QList<bool> chosen;
        QList<bool> subChosen;
        DMPhotoList photos;
    };

    Value currentValue() const;
    void applyValue(const Value& value);
    void resizeSubChoices();

    quint64 m_identity;
    SelectType m_selectType = SelectType::single;
    QList<Option> m_options;
    QList<bool> m_chosen;
    QList<bool> m_subChosen;
    Value m_initial;
};
