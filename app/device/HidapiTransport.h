// The HID transport on hidapi (hidraw backend on Linux).
#pragma once

#include "HidTransport.h"

#include <QStringList>

class HidapiTransport : public HidTransport {
  public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    std::vector<HidDeviceInfo> enumerate() override;
    bool mayHaveChanged() override;
    std::unique_ptr<HidDeviceHandle> open(const QString& path) override;

  private:
    // One "name@change time" entry per hidraw node, sorted by name, as of the last call.
    QStringList lastNodes_;
    // Makes the first call report a change even when no node exists.
    bool listed_ = false;
};
