// The temporary file of encoded frames, the choice of the canvas, and the container written
// around the frames: RIFF, VP8X (animated), ANIM (loop forever), one ANMF chunk per frame.
#include "form/desktop/webp_clip.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "form/desktop/webp_frame.h"

namespace form {
namespace {

// A stored frame's header; its bytes follow.
struct Stored {
  int32_t width, height;  // the picture's whole size
  int32_t x, y, w, h;
  // No end time is kept: Finish ends a frame where the next one it writes starts.
  int32_t start_ms;
  int32_t blend;
  // Add writes this struct as raw memory and ReadStored reads it back in the same process, so byte
  // order and layout need no conversion.
  uint64_t size;
};

// An unnamed file in $TMPDIR (else /var/tmp, meant for large files, else /tmp): gone with the
// process, however it ends.
std::FILE* TempFile(std::string& error) {
  const char* env = std::getenv("TMPDIR");
  for (const char* dir : {env, "/var/tmp", "/tmp"}) {
    if (!dir || !*dir) continue;
    // O_TMPFILE makes a file without a name. Where that fails, a named file is made and unlinked
    // at once; its descriptor stays usable.
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::string name = std::string(dir) + "/clip-XXXXXX";
      fd = mkostemp(name.data(), O_CLOEXEC);
      if (fd >= 0) unlink(name.c_str());
    }
    if (fd < 0) {
      if (error.empty())
        error = "no temporary file in " + std::string(dir) + ": " + std::strerror(errno);
      continue;
    }
    // From here the stream owns the descriptor, so it is closed by hand only when fdopen fails.
    if (std::FILE* f = fdopen(fd, "w+b")) return f;
    close(fd);
  }
  return nullptr;
}

// Low byte first, as RIFF stores numbers; higher bits are dropped. 0x012345 goes out as 45 23 01.
void Put24(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
  s += static_cast<char>((v >> 16) & 0xff);
}
void Put32(std::string& s, uint32_t v) {
  Put24(s, v);
  s += static_cast<char>(v >> 24);
}

// The frame's image chunk (VP8L) out of its still WebP file; empty when it has another form.
std::string ImageChunk(const std::string& webp) {
  if (webp.size() < 20 || webp.compare(0, 4, "RIFF") != 0 || webp.compare(8, 4, "WEBP") != 0)
    return {};
  // The first 12 bytes are the still file's RIFF header. What follows keeps its own chunk name and
  // size, which the ANMF chunk needs around the image data.
  const std::string chunk = webp.substr(12);
  return chunk.compare(0, 4, "VP8L") == 0 || chunk.compare(0, 4, "VP8 ") == 0 ? chunk : "";
}

// The duration field is 24 bits wide: 16777215 ms, a little over four and a half hours.
constexpr int kMaxDurationMs = 0xffffff;

// The ANMF chunks in order, each held back until the next one says when it ends.
class Frames {
 public:
  explicit Frames(std::FILE* out) : out_(out) {}
  // Starts a frame at `start_ms`; the one before ends there.
  bool Start(const WebpFrame& f, int start_ms) {
    // The held frame must go out before pending_ and start_ms_ are replaced, or it and the start
    // of its duration would be lost.
    if (!Flush(start_ms)) return false;
    pending_ = f;
    start_ms_ = start_ms;
    alpha_ = alpha_ || f.blend;
    return true;
  }
  bool Flush(int end_ms) {
    if (!pending_) return true;
    const WebpFrame& f = *pending_;
    const std::string image = ImageChunk(f.webp);
    if (image.empty()) return false;
    std::string head = "ANMF";
    // The 16 bytes are five 24-bit fields and a flag byte. A 100-byte image gives a chunk size of
    // 116 and adds 124 to size_, as the chunk's name and size fields count there.
    Put32(head, static_cast<uint32_t>(16 + image.size()));
    // Offsets are stored in units of two pixels, 10 as 5, so an odd one would move the frame by a
    // pixel.
    Put24(head, static_cast<uint32_t>(f.x / 2));
    Put24(head, static_cast<uint32_t>(f.y / 2));
    Put24(head, static_cast<uint32_t>(f.w - 1));
    Put24(head, static_cast<uint32_t>(f.h - 1));
    Put24(head, static_cast<uint32_t>(std::clamp(end_ms - start_ms_, 1, kMaxDurationMs)));
    head += static_cast<char>(f.blend ? 0 : 2);  // blend or not; never dispose
    // `f` refers into pending_, so the reset has to come after its last use.
    pending_.reset();
    size_ += head.size() + image.size();
    return std::fwrite(head.data(), 1, head.size(), out_) == head.size() &&
           std::fwrite(image.data(), 1, image.size(), out_) == image.size();
  }
  uint64_t Size() const { return size_; }
  bool Alpha() const { return alpha_; }

 private:
  std::FILE* out_;
  std::optional<WebpFrame> pending_;
  int start_ms_ = 0;
  uint64_t size_ = 0;
  bool alpha_ = false;
};

bool ReadStored(std::FILE* f, Stored& s, WebpFrame& frame) {
  if (std::fread(&s, sizeof s, 1, f) != 1) return false;
  frame.x = s.x;
  frame.y = s.y;
  frame.w = s.w;
  frame.h = s.h;
  frame.blend = s.blend != 0;
  frame.webp.resize(s.size);
  return std::fread(frame.webp.data(), 1, s.size, f) == s.size;
}

}  // namespace

WebpClip::WebpClip() {
  frames_ = TempFile(error_);
}

WebpClip::~WebpClip() {
  if (frames_) std::fclose(frames_);
}

// The first message stays, since later failures often follow from it; false lets callers fail and
// return in one statement.
bool WebpClip::Fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool WebpClip::Add(const uint32_t* pixels, int width, int height, size_t stride, int timestamp_ms) {
  if (!frames_) return false;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return Fail("a WebP picture is 1 to " + std::to_string(kMaxSide) + " pixels a side, not " +
                std::to_string(width) + "x" + std::to_string(height));
  // Changes can be encoded only against a picture of the same size, so the first frame after a
  // resize is a whole one. Finish relies on this.
  const bool same_size = any_ && width == last_w_ && height == last_h_;
  WebpFrame frame;
  std::string why;
  switch (EncodeWebpFrame(pixels, width, height, stride, same_size ? last_.data() : nullptr, frame,
                          why)) {
    // last_ms_ stays as it was, so the time goes to the earlier frame: with frames at 0, 40
    // (unchanged) and 80 ms, the first lasts 80 ms.
    case FrameResult::kUnchanged:
      return true;
    case FrameResult::kFailed:
      return Fail(why);
    case FrameResult::kEncoded:
      break;
  }
  // The time since the last kept frame belongs to the size shown until now, so this comes before
  // last_w_ and last_h_ change.
  if (any_) shown_ms_[{last_w_, last_h_}] += std::max(0, timestamp_ms - last_ms_);
  const Stored s{width,
                 height,
                 frame.x,
                 frame.y,
                 frame.w,
                 frame.h,
                 timestamp_ms,
                 frame.blend ? 1 : 0,
                 frame.webp.size()};
  if (std::fwrite(&s, sizeof s, 1, frames_) != 1 ||
      std::fwrite(frame.webp.data(), 1, frame.webp.size(), frames_) != frame.webp.size())
    return Fail(std::string("cannot keep a frame in the temporary file: ") + std::strerror(errno));
  // The copy is packed, rows `width` apart, as EncodeWebpFrame expects of its `before`.
  last_.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(last_.data() + static_cast<size_t>(y) * width,
                pixels + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
  last_w_ = width;
  last_h_ = height;
  last_ms_ = timestamp_ms;
  any_ = true;
  return true;
}

bool WebpClip::Finish(int end_ms, const Sink& sink, int& sink_error) {
  sink_error = 0;
  if (!frames_) return false;
  if (!any_) return Fail("no frame to record");
  shown_ms_[{last_w_, last_h_}] += std::max(1, end_ms - last_ms_);
  // The size shown longest; on a tie the larger.
  long long best = -1;
  // With 800x600 shown for 500 ms and 1920x1080 for 9000 ms, the canvas is 1920x1080. Starting
  // `best` at -1 makes the first entry win whatever its time.
  for (const auto& [size, ms] : shown_ms_)
    if (ms > best || (ms == best && int64_t{size.first} * size.second >=
                                        int64_t{canvas_.first} * canvas_.second)) {
      best = ms;
      canvas_ = size;
    }
  const int cw = canvas_.first, ch = canvas_.second;

  // The frames in the clip's order, into a second temporary file; those of another size drawn
  // again at the canvas's size.
  std::FILE* chunks = TempFile(error_);
  if (!chunks) return false;
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{chunks};
  // The stream was written until now; C requires a flush or a seek before it may be read.
  if (std::fflush(frames_) != 0 || std::fseek(frames_, 0, SEEK_SET) != 0)
    return Fail(std::string("cannot read the temporary file: ") + std::strerror(errno));
  Frames out(chunks);
  std::vector<uint32_t> own, scaled, before;  // a frame of another size, and as it goes in
  bool before_valid = false;
  Stored s;
  WebpFrame frame;
  std::string why;
  while (ReadStored(frames_, s, frame)) {
    if (s.width == cw && s.height == ch) {
      // A frame of the canvas's size goes in as stored and replaces what `before` describes, so
      // the next scaled frame must be encoded whole.
      before_valid = false;
      if (!out.Start(frame, s.start_ms)) return Fail("cannot write the temporary file");
      continue;
    }
    // A frame without blend is a whole picture and starts `own` afresh at its size. Blended ones
    // draw over what `own` holds, the frame before at that size, so the stored order matters.
    if (!frame.blend) own.assign(static_cast<size_t>(s.width) * s.height, 0u);
    if (!DrawWebpFrame(frame, own, s.width, s.height)) return Fail("a kept frame is damaged");
    ScaleToFit(own.data(), s.width, s.height, scaled, cw, ch);
    WebpFrame fitted;
    switch (EncodeWebpFrame(scaled.data(), cw, ch, static_cast<size_t>(cw),
                            before_valid ? before.data() : nullptr, fitted, why)) {
      // Scaling down can drop the pixels that changed. Then no frame starts and the one before
      // lasts longer.
      case FrameResult::kUnchanged:
        continue;
      case FrameResult::kFailed:
        return Fail(why);
      case FrameResult::kEncoded:
        break;
    }
    // The picture just encoded becomes the base for the next one without a copy; the old buffer is
    // reused by ScaleToFit.
    std::swap(before, scaled);
    before_valid = true;
    if (!out.Start(fitted, s.start_ms)) return Fail("cannot write the temporary file");
  }
  if (!std::feof(frames_)) return Fail("cannot read the temporary file");
  // The last frame has no successor to end it, so it is flushed here, at least 1 ms after the last
  // one added.
  if (!out.Flush(std::max(end_ms, last_ms_ + 1)) || std::fflush(chunks) != 0)
    return Fail(std::string("cannot write the temporary file: ") + std::strerror(errno));

  // RIFF counts what follows its own name and size fields: "WEBP", the VP8X and ANIM chunks with
  // their 8-byte heads, then the frames. That is 36 bytes plus the frames, so 1000 bytes of them
  // give 1036 and a file of 1044.
  const uint64_t riff = 4 + (8 + 10) + (8 + 6) + out.Size();
  if (riff > std::numeric_limits<uint32_t>::max() - 8)
    return Fail("the clip is larger than a WebP file holds (4 GiB)");
  std::string head = "RIFF";
  Put32(head, static_cast<uint32_t>(riff));
  head += "WEBPVP8X";
  Put32(head, 10);
  head += static_cast<char>(0x02 | (out.Alpha() ? 0x10 : 0));  // animated, alpha
  Put24(head, 0);
  Put24(head, static_cast<uint32_t>(cw - 1));
  Put24(head, static_cast<uint32_t>(ch - 1));
  head += "ANIM";
  Put32(head, 6);
  Put32(head, 0xff000000u);  // background: opaque black
  head += '\0';              // loop forever
  head += '\0';
  // The sizes are known before the first byte goes out, so the sink takes everything in order and
  // need not seek back.
  if ((sink_error = sink(head.data(), head.size())) != 0) return false;
  if (std::fseek(chunks, 0, SEEK_SET) != 0)
    return Fail(std::string("cannot read the temporary file: ") + std::strerror(errno));
  std::vector<char> buffer(1 << 16);
  while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), chunks))
    if ((sink_error = sink(buffer.data(), n)) != 0) return false;
  if (std::ferror(chunks)) return Fail("cannot read the temporary file");
  return true;
}

}  // namespace form
