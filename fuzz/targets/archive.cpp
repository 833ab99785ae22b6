// An archive on disk read back into a record: the first byte says which record the app expects
// (a listing, a building, a recent address search or the user), the rest is the file.
#include "RecordInvariants.h"

namespace {

template<class T, class Check> void readArchive(const QByteArray& file, Check check)
{
    const std::shared_ptr<T> record = platform::KeyedUnarchiver::unarchivedObject<T>(file);
    if (!record)
        return;
    check(*record);
    fuzz::checkArchiveRoundTrip(*record);
}

} // namespace

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray file = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        readArchive<Property>(file, [](const Property& record) { fuzz::checkProperty(record); });
        break;
    case 1:
        readArchive<Building>(file, fuzz::checkBuilding);
        break;
    case 2:
        readArchive<AddressTypeahead>(file, fuzz::checkAddressTypeahead);
        break;
    case 3:
        readArchive<User>(file, fuzz::checkUser);
        break;
    }
    return 0;
}
