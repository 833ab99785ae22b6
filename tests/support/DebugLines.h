#pragma once

#include "VeltmoorUtils/DebugLog.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// The debug console's lines written while it lives, with debug logging on, and the numbering of
// DebugManager's lines ("DEBUG [#12]: ") taken off. For tests of the programs that link the app's
// libraries (VeltmoorUtils and above).
class DebugLines
{
public:
    explicit DebugLines(bool on = true)
        : m_wasOn(DebugLog::isEnabled())
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&DebugLines::capture);
        DebugLog::setEnabled(on);
    }
    ~DebugLines()
    {
        DebugLog::setEnabled(m_wasOn);
        qInstallMessageHandler(m_previous);
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    const QStringList& all() const { return lines(); }
    bool contains(const QString& line) const { return lines().contains(line); }
    qsizetype count(const QString& line) const { return lines().count(line); }
    // The lines that begin with `start`.
    QStringList startingWith(const QString& start) const
    {
        QStringList found;
        for (const QString& line : lines())
            if (line.startsWith(start))
                found.append(line);
        return found;
    }
    void clear() { lines().clear(); }

private:
    static QStringList& lines()
    {
        static QStringList caught;
        return caught;
    }
    static void capture(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        static const QRegularExpression numbering(QStringLiteral("^DEBUG \\[#\\d+\\]: "));
        QString line = message;
        line.remove(numbering);
        lines().append(line);
    }

    bool m_wasOn;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
