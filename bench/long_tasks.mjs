// The page's main-thread tasks over 50 ms ('longtask' entries, Chromium), observed from the
// call on, for the benchmarks of the authoring page: each phase is measured between two
// readings of the page's clock.
export async function watchLongTasks(page) {
  await page.evaluate(() => {
    window.benchTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.benchTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  });
  return {
    now: () => page.evaluate(() => performance.now()),
    // The longest task in a phase, how many passed 200 ms, and the time they blocked past
    // 50 ms each (what a user waits for in all).
    between: (from, to) => page.evaluate((from, to) => {
      const d = window.benchTasks.filter(([start, d]) => start + d > from && start < to).map(([, d]) => d);
      return { longestMs: Math.round(Math.max(0, ...d)), over200: d.filter((x) => x > 200).length,
        blockingMs: Math.round(d.reduce((sum, x) => sum + x - 50, 0)) };
    }, from, to),
  };
}
