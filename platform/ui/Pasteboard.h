#pragma once

#include <QImage>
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
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
};

// Over the application's clipboard (QClipboard).
class ClipboardPasteboard : public Pasteboard
{
public:
    QString string() const override;
    void setString(const QString& string) override;
    QImage image() const override;
    void setImage(const QImage& image) override;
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
    QImage image() const override { return m_image; }
    void setImage(const QImage& image) override
    {
        m_image = image;
        ++m_writes;
    }
    int writes() const { return m_writes; }

private:
    QString m_string;
    QImage m_image;
    int m_writes = 0;
};

} // namespace platform
