/* Preloaded into a test program of a sanitized build (LD_PRELOAD) to make a
 * thread end late, every time: each thread the program starts is held once its
 * start routine has returned, before its thread-specific destructors run, until
 * a key for which it holds a value is deleted (libQt5Core's finalizer deletes
 * the key of Qt's per-thread data); the deleting thread then waits until the
 * held thread has gone. Without it, a thread ends that late only now and then,
 * on a busy machine. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { KEYS = 128, TRIES = 5000, PAUSE_US = 1000 };

static atomic_int heldThread;
static atomic_int released;
/* Flags only: a copy of a value would keep the block it points to reachable. */
static char heldKeys[KEYS];

struct Start
{
    void* (*routine)(void*);
    void* argument;
};

static void* startHeld(void* data)
{
    const struct Start start = *(struct Start*)data;
    free(data);
    void* result = start.routine(start.argument);
    int expected = 0;
    if (!atomic_compare_exchange_strong(&heldThread, &expected, (int)syscall(SYS_gettid)))
        return result;   /* one thread is held at a time */
    for (int key = 0; key < KEYS; ++key)
        heldKeys[key] = pthread_getspecific((pthread_key_t)key) != NULL;
    for (int i = 0; i < 2 * TRIES && !atomic_load(&released); ++i)
        usleep(PAUSE_US);
    return result;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument)
{
    int (*next)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = dlsym(RTLD_NEXT, "pthread_create");
    struct Start* start = malloc(sizeof *start);
    if (!start)
        return next(thread, attributes, routine, argument);
    start->routine = routine;
    start->argument = argument;
    return next(thread, attributes, startHeld, start);
}

int pthread_key_delete(pthread_key_t key)
{
    int (*next)(pthread_key_t) = dlsym(RTLD_NEXT, "pthread_key_delete");
    const int result = next(key);
    const int held = atomic_load(&heldThread);
    if (held && key < KEYS && heldKeys[key] && !atomic_exchange(&released, 1)) {
        char task[64];
        snprintf(task, sizeof task, "/proc/self/task/%d", held);
        for (int i = 0; i < TRIES && access(task, F_OK) == 0; ++i)
            usleep(PAUSE_US);
        fprintf(stderr, "LateThreadExit: thread %d ended after key %u was deleted\n", held, key);
    }
    return result;
}
