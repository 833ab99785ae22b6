#include "routes/ProfileForm.h"

#include "http/TextRules.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBoundaryFinder>

namespace standin {

namespace {

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (finder.toNextBoundary() >= 0)
        ++characters;
    return characters;
}

} // namespace

std::optional<ProfileForm> ProfileForm::read(const std::vector<FormPart>& parts, int& status, std::string& error)
{
    ProfileForm form;
    status = 400;
    auto text = [&](const FormPart& part, std::optional<QString>& field) {
        const QByteArray bytes = QByteArray::fromStdString(part.content);
        const QString value = QString::fromUtf8(bytes);
        // Text that is not UTF-8, too long for a name or an address, or not one line of text, is refused
        // rather than stored.
        if (value.toUtf8() != bytes) {
            error = "\"" + part.name + "\" must be a short UTF-8 text";
            return false;
        }
        const TextRule rule = part.name == "user[email]" ? TextRules::kEmail : TextRules::kPersonName;
        // A text past its bound is a refusal with its reason, in words the person who typed it reads.
        if (graphemeCount(value.trimmed()) > rule.maxCharacters) {
            status = 422;
            const char* what = part.name == "user[email]" ? "An e-mail address"
                : part.name == "user[company]"            ? "A company name"
                                                          : "A name";
            error = std::string(what) + " can have up to " + std::to_string(rule.maxCharacters) + " characters";
            return false;
        }
        if (const auto problem = textProblem(part.name, value.trimmed(), rule)) {
            error = *problem;
            return false;
        }
        field = value.trimmed();
        return true;
    };
    for (const FormPart& part : parts) {
        if (part.name == "user[first_name]") {
            if (!text(part, form.firstName))
                return std::nullopt;
        } else if (part.name == "user[last_name]") {
            if (!text(part, form.lastName))
                return std::nullopt;
        } else if (part.name == "user[email]") {
            if (!text(part, form.email))
                return std::nullopt;
        } else if (part.name == "user[company]") {
            if (!text(part, form.company))
                return std::nullopt;
        } else if (part.name == "user[picture]") {
            if (part.content.size() > kMaxPictureBytes) {
                status = 413;
                error = "The picture is larger than 5 MB";
                return std::nullopt;
            }
            QByteArray bytes = QByteArray::fromStdString(part.content);
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            if (!reader.canRead() || !size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
                error = "The picture is not an image this service reads";
                return std::nullopt;
            }
            const QImage image = reader.read();
            if (image.isNull()) {
                error = "The picture is not an image this service reads";
                return std::nullopt;
            }
            QByteArray jpeg;
            QBuffer out(&jpeg);
            out.open(QIODevice::WriteOnly);
            if (!image.convertToFormat(QImage::Format_RGB32).save(&out, "JPEG", 85)) {
                status = 500;
                error = "The picture could not be kept";
                return std::nullopt;
            }
            form.pictureJpeg = jpeg;
        }
        // Other parts are not the profile's; they are left alone.
    }
    return form;
}

} // namespace standin
