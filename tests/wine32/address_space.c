/* Makes the 32-bit Wine start the same way on every machine when it runs
 * under qemu-i386 (this kernel starts no 32-bit programs itself): loaded
 * first (LD_PRELOAD), it reserves the address ranges that Wine's own
 * preloader reserves on a 32-bit system, before Wine's loader runs, and
 * hands Wine the list through the loader's wine_main_preload_info.
 *
 * Without it Wine reserves those ranges itself with MAP_FIXED_NOREPLACE,
 * which qemu-i386 7.2 takes as a mere hint: it hands out other addresses,
 * which Wine keeps or drops depending on where the libraries already loaded
 * lie. Whether the page Wine must map at 0x7ffe0000 (the shared user data)
 * is still free at the end then depends on the sizes of /etc/ld.so.cache
 * and of the libraries loaded before Wine: on some machine states every
 * start fails with "failed to map the shared user data: c0000018" (shown by
 * preloading one more small library). Reserved here, the ranges are the
 * same whatever lies around them.
 *
 * In any other program (one that Wine starts, say) it does nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <sys/mman.h>

struct wine_preload_info {
  void *addr;
  size_t size;
};

/* The ranges the preloader reserves (the low 64 KiB, which this system
 * does not map, left out). */
static const struct {
  unsigned long start, end;
} wanted[] = {
    {0x00010000ul, 0x00110000ul}, /* DOS area */
    {0x00110000ul, 0x68000000ul}, /* low memory area */
    {0x7f000000ul, 0x82000000ul}, /* top-down allocations, shared heap, virtual heap */
};

enum { kGranularity = 0x10000, kMaxAreas = 64, kMaxUsed = 512 };

static struct wine_preload_info areas[kMaxAreas + 1]; /* ends with a zero entry */
static unsigned long used_start[kMaxUsed], used_end[kMaxUsed];

/* The ranges already mapped, in address order, as /proc/self/maps lists them. */
static int read_used(void) {
  FILE *maps = fopen("/proc/self/maps", "r");
  int n = 0;
  if (!maps) return -1;
  while (n < kMaxUsed && fscanf(maps, "%lx-%lx%*[^\n]", &used_start[n], &used_end[n]) == 2) ++n;
  fclose(maps);
  return n == kMaxUsed ? -1 : n;
}

/* Reserves [start, end) shrunk to the allocation granularity, if anything is left. */
static void reserve(unsigned long start, unsigned long end, int *count) {
  start = (start + kGranularity - 1) & ~(unsigned long)(kGranularity - 1);
  end &= ~(unsigned long)(kGranularity - 1);
  if (end <= start || *count == kMaxAreas) return;
  if (mmap((void *)start, end - start, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
           0) == MAP_FAILED)
    return;
  areas[*count].addr = (void *)start;
  areas[*count].size = end - start;
  ++*count;
}

__attribute__((constructor)) static void reserve_wine_ranges(void) {
  struct wine_preload_info **info = dlsym(RTLD_DEFAULT, "wine_main_preload_info");
  int used, count = 0;
  unsigned i, k;
  if (!info || *info || (used = read_used()) < 0) return;
  for (i = 0; i < sizeof wanted / sizeof wanted[0]; ++i) {
    unsigned long from = wanted[i].start;
    /* the free gaps of the range, between what is mapped already */
    for (k = 0; k < (unsigned)used && from < wanted[i].end; ++k) {
      if (used_end[k] <= from) continue;
      if (used_start[k] >= wanted[i].end) break;
      if (used_start[k] > from) reserve(from, used_start[k], &count);
      from = used_end[k];
    }
    if (from < wanted[i].end) reserve(from, wanted[i].end, &count);
  }
  *info = areas;
}
