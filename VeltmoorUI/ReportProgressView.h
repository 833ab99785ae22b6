#pragma once

#include "platform/ui/View.h"

#include <QStringList>

namespace platform {
class StackView;
}
class ProgressStepView;

// The report wizard's row of numbered steps: finished steps before the current one, the current
// one with its title, and the steps still to come.
class ReportProgressView : public platform::View
{
    Q_OBJECT

public:
    explicit ReportProgressView(QWidget* parent = nullptr);
    explicit ReportProgressView(const QStringList& titles, QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    platform::StackView* stackView = nullptr;
    QStringList titles;
    QList<ProgressStepView*> stepViews;

    // One waiting step per title, numbered from 1, no title shown.
    void set(const QStringList& titles);
    // Steps before `index` finished, the one at it current, the rest waiting: an index below 0
    // leaves every step waiting, one at or past the end shows every step finished.
    void showEditingProgress(int index, bool animated);
};
