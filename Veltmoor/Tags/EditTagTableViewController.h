#pragma once

#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>

// The editor of one tag (rename, alert, duplicate, delete). For now it names the tag; whoever opens it
// hears of a deletion, a duplicate and its closing through the three closures.
class EditTagTableViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit EditTagTableViewController(QObject* parent = nullptr);

    Tag tag;
    std::function<void(const Tag&)> deleteTagClosure;
    std::function<void(const Tag&)> duplicateTagClosure;
    std::function<void()> willDismissVCClosure;

    platform::Label* nameLabel() const { return m_nameLabel; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<platform::Label> m_nameLabel;
};
