/* A small parent for the memory benchmark: runs a program and writes its peak resident memory.
 *   velkaro-peak-memory REPORT PROGRAM [ARGUMENT...]
 * Linux keeps a process's high-water mark across execve, so a program started straight from a
 * large process reports at least that process's peak. Started from this one, it reports its own,
 * above the few hundred KiB this one holds. REPORT gets "CHILD_KB SELF_KB": the child's peak, and
 * the peak of this parent's own memory, which is the least the child can report; the exit status
 * is the program's, or 128 and its signal. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/* The high-water mark of this process's own memory. getrusage would give the mark it was started
 * with, which is its starter's. */
static long OwnPeakKb(void) {
  FILE* status = fopen("/proc/self/status", "r");
  if (status == NULL) return -1;
  char line[256];
  long peak = -1;
  while (peak < 0 && fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmHWM: %ld kB", &peak) != 1) peak = -1;
  }
  fclose(status);
  return peak;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s REPORT PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    execv(argv[2], argv + 2);
    perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return 2;
  }
  FILE* report = fopen(argv[1], "w");
  if (report == NULL || fprintf(report, "%ld %ld\n", usage.ru_maxrss, OwnPeakKb()) < 0 ||
      fclose(report) != 0) {
    perror(argv[1]);
    return 2;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
