// The saver's entry point.
#include "shell/run_mode.h"

int main(int argc, char** argv) {
  return imagesaver::shell::RunSaver(argc, argv);
}
