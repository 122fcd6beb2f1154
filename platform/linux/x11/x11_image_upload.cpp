// The image batch and the shared-memory segment behind it, on a connection
// of their own.
#include "x11_image_upload.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "x11_connection.h"
#include "x11_window_state.h"
#include "../layer_state.h"

namespace lumo {

namespace {

// Smaller images go with plain XPutImage: copying them into the request
// costs less than handling a shared put's completion event.
constexpr size_t kSmallestSharedImage = 16 * 1024;

// The paint connection outlives the layer's record, as the main one does.
::Display* keptPaintDisplay = nullptr;

UploadState& Upload() { return Layer().upload; }

// Where the images go: a connection of their own once the server shares
// memory with us, so that the completion events come where the message
// loop does not wait; else the program's connection.
::Display* PaintDisplay() {
    UploadState& state = Upload();
    Display* display = X11().display;
    if (!state.probed) {
        state.probed = true;
        state.available = XShmQueryExtension(display);
    }
    if (!state.available || !state.allowed) return display;
    if (!state.paintDisplay) {
        state.paintDisplay = keptPaintDisplay ? keptPaintDisplay : XOpenDisplay(DisplayString(display));
        keptPaintDisplay = state.paintDisplay;
    }
    return state.paintDisplay ? state.paintDisplay : display;
}

GC SharedGc() {
    UploadState& state = Upload();
    if (!state.gc) state.gc = XCreateGC(PaintDisplay(), X11().root, 0, nullptr);
    return state.gc;
}

void ReleaseSegment() {
    UploadState& state = Upload();
    if (!state.segmentSize) return;
    XShmDetach(PaintDisplay(), &state.segment);
    XSync(PaintDisplay(), False);
    shmdt(state.segment.shmaddr);
    state.segment = XShmSegmentInfo{};
    state.segmentSize = 0;
}

// A segment of at least size bytes, attached to the server; false when
// shared memory cannot be used, which then holds for the rest of the run.
bool EnsureSegment(size_t size) {
    UploadState& state = Upload();
    Display* display = PaintDisplay();
    if (!state.available || !state.allowed) return false;
    if (state.segmentSize >= size) return true;
    ReleaseSegment();
    size_t rounded = (size + 0xFFFFF) & ~size_t(0xFFFFF);
    int id = shmget(IPC_PRIVATE, rounded, IPC_CREAT | 0600);
    if (id < 0) {
        state.available = false;
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        state.available = false;
        return false;
    }
    state.segment.shmid = id;
    state.segment.shmaddr = static_cast<char*>(address);
    state.segment.readOnly = True;
    bool attached;
    {
        // A remote server cannot attach our memory: fall back to XPutImage.
        XErrorTrap trap;
        attached = XShmAttach(display, &state.segment);
        XSync(display, False);
        attached = attached && !trap.Failed();
    }
    // Marked for removal now; it lives until both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        state.segment = XShmSegmentInfo{};
        state.available = false;
        return false;
    }
    state.segmentSize = rounded;
    return true;
}

int CompletionEventType() {
    UploadState& state = Upload();
    if (!state.completionTypeKnown) {
        state.completionTypeKnown = true;
        state.completionType = X11().display ? XShmGetEventBase(PaintDisplay()) + ShmCompletion : -1;
    }
    return state.completionType;
}

}  // namespace

void ReleaseUploadResources() {
    UploadState& state = Upload();
    if (!X11().display) return;
    ReleaseSegment();
    if (state.gc) XFreeGC(PaintDisplay(), state.gc);
    state.gc = nullptr;
    if (state.paintDisplay) XSync(state.paintDisplay, False);
}

void SyncPaints() {
    if (Upload().paintDisplay) XSync(Upload().paintDisplay, False);
}

bool NoteSharedPutCompletion(const XEvent& event) {
    if (event.type != CompletionEventType() || !Upload().probed || !Upload().available) return false;
    if (Upload().inFlight > 0) --Upload().inFlight;
    ++Windows().paintStatistics.completions;
    return true;
}

namespace {

// Frees an image's header; its pixels belong to the segment or the heap.
void DestroyHeader(XImage*& image) {
    if (!image) return;
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
}

// The plain path's buffer at least `bytes` long; false, with the buffer as
// it was, when the memory cannot be had.
bool GrowHeap(size_t bytes) {
    std::vector<uint8_t>& heap = Upload().heap;
    if (heap.size() >= bytes) return true;
    try {
        heap.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void TakeCompletions() {
    XEvent event;
    while (Upload().inFlight > 0 && XCheckTypedEvent(PaintDisplay(), CompletionEventType(), &event))
        NoteSharedPutCompletion(event);
}

}  // namespace

void SetSharedMemoryAllowed(bool allowed) { Upload().allowed = allowed; }

bool SharedMemoryInUse() { return Upload().allowed && Upload().available && Upload().segmentSize > 0; }

ImageBatch::ImageBatch(::Window target) : target_(target) {
    UploadState& state = Upload();
    // The previous batch's images must be read before their memory is
    // reused. Their completion events usually came back long ago; only
    // when some are still out does this wait for the server.
    if (state.inFlight > 0) TakeCompletions();
    if (state.inFlight > 0) {
        XSync(PaintDisplay(), False);
        TakeCompletions();
        state.inFlight = 0;
    }
    state.used = 0;
}

ImageBatch::~ImageBatch() {
    SendHeldPut(true);
    // A shared put went out with no completion to follow (the image after
    // it could not be had): counted all the same, so the next batch waits
    // for the server.
    if (unconfirmed_) ++Upload().inFlight;
    DestroyHeader(image_);
    XFlush(PaintDisplay());
}

uint8_t* ImageBatch::Begin(int width, int height, size_t* stride) {
    UploadState& state = Upload();
    X11Connection& x = X11();
    DestroyHeader(image_);
    // Probe with a plain image header for the row size the server wants.
    XImage* probe = XCreateImage(x.display, x.visual, unsigned(x.depth), ZPixmap, 0, nullptr, unsigned(width),
                                 unsigned(height), 32, 0);
    if (!probe) return nullptr;
    size_t bytes = size_t(probe->bytes_per_line) * size_t(height);
    size_t offset = (state.used + 63) & ~size_t(63);
    bool shared = false;
    if (bytes >= kSmallestSharedImage) {
        // A new segment replaces the old only once the server has read it:
        // the held image goes out first.
        if (state.segmentSize < offset + bytes) SendHeldPut(false);
        shared = EnsureSegment(offset + bytes);
    }
    if (shared) {
        DestroyHeader(probe);
        Display* paint = PaintDisplay();
        image_ = XShmCreateImage(paint, DefaultVisual(paint, x.screen), unsigned(x.depth), ZPixmap, nullptr, &state.segment,
                                 unsigned(width), unsigned(height));
        if (!image_) return nullptr;
        if (size_t(image_->bytes_per_line) * size_t(height) > bytes) {
            DestroyHeader(image_);
            return nullptr;
        }
        image_->data = state.segment.shmaddr + offset;
        state.used = offset + bytes;
        shared_ = true;
    } else {
        // Plain images are copied into the request at once, so one buffer serves them all.
        if (!GrowHeap(bytes)) {
            DestroyHeader(probe);
            return nullptr;
        }
        image_ = probe;
        image_->data = reinterpret_cast<char*>(state.heap.data());
        // Our pixels are in this machine's byte order; Xlib swaps for the server.
        image_->byte_order = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? MSBFirst : LSBFirst;
        shared_ = false;
    }
    *stride = size_t(image_->bytes_per_line);
    return reinterpret_cast<uint8_t*>(image_->data);
}

void ImageBatch::Put(int x, int y) {
    if (!image_) return;
    PaintStatistics& statistics = Windows().paintStatistics;
    ++statistics.imagePuts;
    if (!shared_) {
        XPutImage(PaintDisplay(), target_, SharedGc(), image_, 0, 0, x, y, unsigned(image_->width),
                  unsigned(image_->height));
        return;
    }
    // Held back until the next shared image or the end of the batch, so
    // that only the batch's last shared put asks for a completion event.
    ++statistics.sharedPuts;
    SendHeldPut(false);
    held_ = image_;
    heldX_ = x;
    heldY_ = y;
    image_ = nullptr;
}

// The server handles requests in order, so a completion tells that every
// shared image sent before it has been read too.
void ImageBatch::SendHeldPut(bool askCompletion) {
    if (!held_) return;
    XShmPutImage(PaintDisplay(), target_, SharedGc(), held_, 0, 0, heldX_, heldY_, unsigned(held_->width),
                 unsigned(held_->height), askCompletion ? True : False);
    DestroyHeader(held_);
    unconfirmed_ = !askCompletion;
    if (askCompletion) ++Upload().inFlight;
}

}  // namespace lumo
