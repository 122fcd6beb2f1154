// Sending converted pixels to a window: through MIT-SHM when the server
// offers it and the segment attaches (a local server), else XPutImage;
// images under 16 KiB always with XPutImage.
//
// With shared memory every image goes over a second connection to the
// server, which the message loop never waits on. The completion event
// that says the server has read a segment then comes in while the thread
// sleeps without waking it, and the next paint takes it from there; on
// the program's own connection it would wake the thread a second time, just
// after it went to sleep. Windows and the paint's requests are on different
// connections, so they are in no order with each other: an image that
// reaches a window before it is mapped or resized is painted again on
// the Expose that follows.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

// The shared-memory segment, the plain path's buffers and the GC that
// every batch uses.
struct UploadState {
    bool allowed = true;
    bool probed = false;
    bool available = false;    // the server has MIT-SHM and attaching works
    ::Display* paintDisplay = nullptr;  // the images' own connection, once opened
    XShmSegmentInfo segment{};
    size_t segmentSize = 0;
    size_t used = 0;           // bytes handed out in the current batch
    int inFlight = 0;          // batches whose completion has not come back
    GC gc = nullptr;
    std::vector<uint8_t> heap; // buffers of the plain path
    bool completionTypeKnown = false;
    int completionType = -1;   // the event type of a shared put's completion
};

// Detaches the segment and frees the GC, before the connection closes.
void ReleaseUploadResources();

// One batch of rectangles for one window, which must not overlap: a shared
// image goes out after the plain ones put before the next shared one. Each
// rectangle gets a buffer of its own; Put sends it (a shared image with the
// next shared one, or at the end). The batch is flushed when it ends.
class ImageBatch {
public:
    explicit ImageBatch(::Window target);
    ~ImageBatch();
    ImageBatch(const ImageBatch&) = delete;
    ImageBatch& operator=(const ImageBatch&) = delete;

    // Space for a width x height image; null when it cannot be had. An image
    // under 16 KiB is copied into a plain request, so its put asks for no
    // completion event, which would wake the program once more.
    // stride receives the bytes per row.
    uint8_t* Begin(int width, int height, size_t* stride);
    // Sends the image last begun to (x, y) of the target.
    void Put(int x, int y);

private:
    void SendHeldPut(bool askCompletion);

    ::Window target_;
    XImage* image_ = nullptr;   // the image being filled
    bool shared_ = false;       // it lies in the segment
    XImage* held_ = nullptr;    // a shared image put, still to be sent to heldX_, heldY_
    int heldX_ = 0;
    int heldY_ = 0;
    bool unconfirmed_ = false;  // the last shared put went without a completion
};

// Counts a completion of our shared puts that the message loop read; true
// when the event was one.
bool NoteSharedPutCompletion(const XEvent& event);

// Waits until the server has handled every image sent: for tests that
// read the screen back.
void SyncPaints();

// Test and benchmark hook: false sends every image with plain XPutImage.
void SetSharedMemoryAllowed(bool allowed);
bool SharedMemoryInUse();

}  // namespace lumo
