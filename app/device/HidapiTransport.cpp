/*
 * Implements the transport on hidapi: the constructor and destructor bracket the library's use,
 * enumerate() copies its linked list into plain structs, and open() wraps a device in a handle
 * that closes it. On Linux, the hidraw nodes under /dev are compared from call to call, so that a
 * periodic poll can skip the full enumeration.
 */
#include "HidapiTransport.h"

#include <hidapi/hidapi.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString fromWide(const wchar_t* s) {
    return s ? QString::fromWCharArray(s) : QString();
}

// Sole owner of the hid_device; a copy would close it twice, hence the deleted copy operations.
class HidapiHandle : public HidDeviceHandle {
  public:
    explicit HidapiHandle(hid_device* dev) : dev_(dev) {}
    ~HidapiHandle() override { hid_close(dev_); }
    HidapiHandle(const HidapiHandle&) = delete;
    HidapiHandle& operator=(const HidapiHandle&) = delete;

    int write(const QByteArray& report) override {
        return hid_write(dev_, reinterpret_cast<const unsigned char*>(report.constData()),
                         static_cast<size_t>(report.size()));
    }

    int read(QByteArray& report, int timeoutMs) override {
        // Devices without numbered reports deliver their data bytes without a report id.
        unsigned char buf[256];
        const int n = hid_read_timeout(dev_, buf, sizeof buf, timeoutMs);
        // On a timeout (0) or failure (-1) report keeps its old content, so callers must look at
        // the result first.
        if (n > 0) report = QByteArray(reinterpret_cast<const char*>(buf), n);
        return n;
    }

  private:
    hid_device* dev_;
};

} // namespace

HidapiTransport::HidapiTransport() {
    hid_init();
}

HidapiTransport::~HidapiTransport() {
    hid_exit();
}

std::vector<HidDeviceInfo> HidapiTransport::enumerate() {
    std::vector<HidDeviceInfo> result;
    // Zero for both ids matches every vendor and product.
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        HidDeviceInfo info;
        info.path = QString::fromLocal8Bit(d->path);
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.productString = fromWide(d->product_string);
        result.push_back(info);
    }
    // The strings belong to the list, so they are copied into result before it is freed.
    hid_free_enumeration(list);
    return result;
}

bool HidapiTransport::mayHaveChanged() {
#ifdef __linux__
    // hidraw creates and removes one node per device; when the set of nodes and their change
    // times is as before, nothing was plugged or unplugged and the full enumeration can be skipped.
    QStringList nodes;
    const QFileInfoList entries =
        QDir(QStringLiteral("/dev"))
            .entryInfoList({QStringLiteral("hidraw*")}, QDir::System | QDir::Files, QDir::Name);
    // The change time catches a device replugged between two polls that gets the same node name
    // again.
    for (const QFileInfo& e : entries)
        nodes << e.fileName() + QLatin1Char('@') +
                     QString::number(e.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch());
    const bool changed = !listed_ || nodes != lastNodes_;
    lastNodes_ = nodes;
    listed_ = true;
    return changed;
#else
    return true;
#endif
}

std::unique_ptr<HidDeviceHandle> HidapiTransport::open(const QString& path) {
    hid_device* dev = hid_open_path(path.toLocal8Bit().constData());
    if (!dev) return nullptr;
    return std::make_unique<HidapiHandle>(dev);
}
