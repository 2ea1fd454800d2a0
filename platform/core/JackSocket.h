#pragma once
// Whether a JACK server of the name the JACK library would ask for ($JACK_DEFAULT_SERVER, else
// "default") has its socket in /dev/shm. Asking the library itself costs more than a look: every
// process that opens a JACK client joins the library's shared metadata database, and a process
// killed while it joins leaves a lock there that holds every later JACK client of the user,
// ours and any other program's, until the database is removed. Where no server runs, the
// probes look and never call the library.
namespace platform {

bool JackServerSocketExists();

}  // namespace platform
