#pragma once
// A sound (.ogg or .wav), shared by the players that use it. A compressed
// one (Ogg: the background tracks) stays compressed and plays through the
// mixer's one music stream, decoded as it plays; it is decoded whole only
// when it must sound while the stream is taken. Other sounds are decoded
// once, when loaded.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/Registry.h"

namespace core {

class AudioClip {
 public:
  // A clip by resource path without extension ("Sounds/Win"); null (and one
  // log line) when there is none or it cannot be read.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // A clip from a file anywhere (tools, tests).
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }  // seconds

  // Played through the music stream when it is free.
  bool Streamed() const { return !encoded_.empty(); }
  // The file's bytes of a streamed clip.
  const std::string& Encoded() const { return encoded_; }
  // The mixer's sample data (only the audio code looks inside); a streamed
  // clip decodes it the first time it is asked for. Null when it cannot.
  void* Native() const;
  // A new music stream reading Encoded(), or null (the audio code's).
  void* OpenStream() const;
  // Whether it holds decoded samples now.
  bool Decoded() const { return chunk_ != nullptr; }
  // Bytes its decoded samples hold (0 while it holds none).
  size_t DecodedBytes() const;

 private:
  AudioClip() = default;
  std::string name_;
  float length_ = 0;
  std::string encoded_;
  mutable void* chunk_ = nullptr;
  mutable bool decodeFailed_ = false;
};

// A clip field is written as its resource path; a path that names no clip
// leaves the field empty (the player stays silent).
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool Read(const Json& j, std::shared_ptr<AudioClip>& out, FieldContext&, std::string& err) {
    if (j.is_null()) { out.reset(); return true; }
    if (!j.is_string()) { err = "expected a sound path"; return false; }
    out = AudioClip::Load(j.get<std::string>());
    return true;
  }
};

}  // namespace core
