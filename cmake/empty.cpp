// Keeps a library target valid while its folder list is empty.
