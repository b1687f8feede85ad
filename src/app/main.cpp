// The saver's entry point.
#include "app/run_mode.h"

int main(int argc, char** argv) {
  return imagesaver::app::RunSaver(argc, argv);
}
