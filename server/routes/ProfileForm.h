#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace standin {

// One part of a multipart form as the HTTP layer hands it over.
struct FormPart
{
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

// The profile form of "PUT /api/user/update": the text parts "user[first_name]", "user[last_name]",
// "user[email]" and "user[company]" (each optional) and a picture under "user[picture]" that must
// decode as an image of at most kMaxPictureBytes; the picture is kept re-encoded as JPEG.
struct ProfileForm
{
    static constexpr size_t kMaxPictureBytes = 5 * 1024 * 1024;
    static constexpr int kMaxPictureSide = 6000;

    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> company;
    std::optional<QByteArray> pictureJpeg;

    // The form, or nothing with the status (400 or 413) and the reason.
    static std::optional<ProfileForm> read(const std::vector<FormPart>& parts, int& status, std::string& error);
};

} // namespace standin
