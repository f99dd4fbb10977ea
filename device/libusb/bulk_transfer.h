#pragma once
// A bulk transfer that waits for its completion on a condition of its own,
// while the backend's event thread handles libusb's events. libusb's
// synchronous call would have the calling thread look at the completion as
// well: it may see the transfer done and free it while the event thread is
// still finishing with it (the link test runs on the plug-notice thread, so
// this can happen at every plug-in).

struct libusb_device_handle;

namespace qiru {

struct BulkTransferOutcome {
  int transferred = 0;  // bytes moved
  // 0 when the transfer completed; else why not, for libusb_error_name: the
  // libusb error that kept it from being sent (below 0), or the status it
  // ended with (a time-out, the device gone, ...; above 0).
  int failure = 0;
  bool completed() const { return failure == 0; }
};

// Sends or fetches up to `length` bytes through `endpoint` (its direction
// bit says which) within timeoutMs (0: no limit). The event thread must be
// handling events until this returns.
BulkTransferOutcome bulkTransfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* buffer,
                                 int length, unsigned int timeoutMs);

}  // namespace qiru
