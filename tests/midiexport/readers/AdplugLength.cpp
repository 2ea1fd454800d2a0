// Reads one file with the AdPlug library, as its players do, and prints the player's name and
// the song's length in milliseconds: "<type>\t<ms>". Exit 2 when no player accepts the file,
// 3 when the player asks for a refresh rate it cannot run at. The length is what
// CPlayer::songlength() counts (a silent chip, 1000 / refresh per update, at most ten
// minutes), with a bound on the updates and on the time as well, so that a player stuck on a
// file ends too.
#include <adplug/adplug.h>
#include <adplug/silentopl.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 1;
  }
  alarm(15);  // a player that loops on a damaged file ends the read, as a refusal
  CSilentopl opl;
  CPlayer* player = CAdPlug::factory(argv[1], &opl);
  if (!player) {
    std::printf("rejected\n");
    return 2;
  }
  constexpr double kLimitMs = 600000;
  constexpr long kMostUpdates = 20000000;
  player->rewind(0);
  double ms = 0;
  long updates = 0;
  while (player->update() && ms < kLimitMs && ++updates < kMostUpdates) {
    const double refresh = player->getrefresh();
    if (!std::isfinite(refresh) || refresh <= 0) {
      std::printf("%s\trefresh %g\n", player->gettype().c_str(), refresh);
      delete player;
      return 3;
    }
    ms += 1000.0 / refresh;
  }
  std::printf("%s\t%.0f\n", player->gettype().c_str(), ms);
  delete player;
  return 0;
}
