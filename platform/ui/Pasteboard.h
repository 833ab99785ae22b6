#pragma once

#include <QString>

#include <memory>

namespace platform {

// The general pasteboard: the system clipboard, or a stand-in that tests install so that nothing
// they copy reaches the desktop's clipboard.
class Pasteboard
{
public:
    static Pasteboard& general();
    // Replaces the general pasteboard; none puts the clipboard back.
    static void setGeneral(std::shared_ptr<Pasteboard> pasteboard);

    virtual ~Pasteboard() = default;
    virtual QString string() const = 0;
    virtual void setString(const QString& string) = 0;
};

// Over the application's clipboard (QClipboard).
class ClipboardPasteboard : public Pasteboard
{
public:
    QString string() const override;
    void setString(const QString& string) override;
};

// Keeps the text in memory and counts the writes.
class MemoryPasteboard : public Pasteboard
{
public:
    QString string() const override { return m_string; }
    void setString(const QString& string) override
    {
        m_string = string;
        ++m_writes;
    }
    int writes() const { return m_writes; }

private:
    QString m_string;
    int m_writes = 0;
};

} // namespace platform
