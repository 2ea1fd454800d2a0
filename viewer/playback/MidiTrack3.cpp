#include "viewer/playback/MidiFile3.h"

namespace clefwarden::playback {

namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaCopyright = 0x02;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaInstrument = 0x04;
constexpr uint8_t kMetaLyric = 0x05;

const QByteArray kKaraokeId = QByteArrayLiteral("@KMIDI KARAOKE FILE");
const QByteArray kWords = QByteArrayLiteral("Words");

}  // namespace

void TMidiTrack::AddEvent(std::unique_ptr<TMidiEvent> Event) {
  if (Event->Event == kMeta) {
    switch (Event->Data1) {
      case kMetaText:
        AddTextEvent(*Event);
        break;
      case kMetaCopyright:
        // Repeated events are joined, here and for the names below.
        fCopyright += Event->Msg;
        break;
      case kMetaTrackName:
        fTrackName += Event->Msg;
        break;
      case kMetaInstrument:
        fInstrument += Event->Msg;
        break;
      case kMetaLyric:
        fRawLyrics.push_back({static_cast<int32_t>(Event->Positon), Event->Msg});
        break;
      default:
        break;
    }
  }
  fEventList.push_back(std::move(Event));
}

// Text events carry karaoke syllables in a track named "Words" of a karaoke file; a leading
// "\" or "/" starts a new line.
void TMidiTrack::AddTextEvent(TMidiEvent& Event) {
  const bool isWords = fTrackName == kWords;
  // Holds until the first text that is not empty has been added.
  if (fTrackKeyword.isEmpty()) {
    if (Event.Positon == 0 && Event.Msg == kKaraokeId)
      fFoundKaraokeId = true;
    else if (fFoundKaraokeId2 && isWords)
      fFoundKaraokeId = true;
  }
  if (!fFoundKaraokeId && isWords && fRawLyrics.empty() && fTrackKeyword.contains("@L") &&
      fTrackKeyword.contains("@T"))
    fFoundKaraokeId = true;
  // Added after the tests above, which therefore see earlier texts only.
  fTrackKeyword += Event.Msg;
  if (!fFoundKaraokeId || Event.Positon == 0 || !isWords) return;

  // A reference, so the stored event gets the changed text too.
  QByteArray& text = Event.Msg;
  if (text.startsWith('\\') || text.startsWith('/')) text[0] = '\r';
  // The first syllable has no line before it to end: "\Hel" becomes "Hel" here, but a carriage
  // return and "Hel" later on.
  if (fRawLyrics.empty() && text.startsWith('\r')) text.remove(0, 1);
  fRawLyrics.push_back({static_cast<int32_t>(Event.Positon), text});
}

PMidiEvent TMidiTrack::GetEvent(int Index) const {
  if (Index < 0 || Index >= EventCount()) return nullptr;
  return fEventList[static_cast<size_t>(Index)].get();
}

void TMidiTrack::CountNotes() {
  fNotes = 0;
  for (const auto& event : fEventList)
    if ((event->Event & 0xF0) == 0x90 && event->Data2 > 0) ++fNotes;
}

}  // namespace clefwarden::playback
