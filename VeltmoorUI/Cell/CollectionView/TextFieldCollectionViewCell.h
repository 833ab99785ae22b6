#pragma once

#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"
#include "platform/ui/TextField.h"

#include <QSizeF>

#include <functional>

// The one-line text element as a collection item: the field and its edit check, without the
// begin and end closures and without a prefix.
class TextFieldCollectionViewCell : public BaseReportCollectionViewCell, protected platform::TextFieldDelegate
{
    Q_OBJECT

public:
    static constexpr QSizeF textFieldSize { 177, 32 };

    explicit TextFieldCollectionViewCell(QWidget* parent = nullptr);
    ~TextFieldCollectionViewCell() override;

    std::function<bool(const QString&, platform::TextField*)> enteredTextClosure;

    platform::TextField* textField();

    void setupSubview() override;
    virtual void setTextFieldConstraints();

protected:
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* field, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldEndEditing(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;

private:
    platform::TextField* m_textField = nullptr;
};
