// The saver's entry point.
#include "app/run_mode.h"
#include "platform/allocator.h"

int main(int argc, char** argv) {
  imagesaver::platform::TuneAllocator();
  return imagesaver::app::RunSaver(argc, argv);
}
