// The work that runs now: adding files, making frames of a clip, fitting, making frames one
// size. Download and Play ask it first, so that a saver or a show is never made of frames
// half done; the action bar shows its progress where the author is, with Cancel for work
// that can stop.

export class BusyWork {
  constructor() {
    this.jobs = [];            // the work running, the latest last
    this.changed = () => {};   // called on every start, report and end
  }

  // Starts a piece of work. `doing(done, total)` words its progress in the middle of a
  // sentence ("fitting 3 of 12 frames to 1920 x 1080"); `cancel`, if given, stops it.
  // Gives back the job: report(done, total) as it goes, end() when it is over.
  start(doing, cancel = null) {
    const job = {
      doing, cancel, done: 0, total: 0,
      report: (done, total) => {
        Object.assign(job, { done, total });
        this.changed();
      },
      end: () => {
        this.jobs = this.jobs.filter((j) => j !== job);
        this.changed();
      },
    };
    this.jobs.push(job);
    this.changed();
    return job;
  }

  // The work the author sees: the latest started, or null.
  current() { return this.jobs.length ? this.jobs[this.jobs.length - 1] : null; }

  // "Fitting 3 of 12 frames to 1920 x 1080…", or '' when nothing runs.
  line() {
    const job = this.current();
    if (!job) return '';
    const words = job.doing(job.done, job.total);
    return words[0].toUpperCase() + words.slice(1) + '…';
  }

  // Why `action` ("download", "play") waits: the sentence said when it is asked for while work
  // runs, or '' when nothing runs.
  refusal(action) {
    const job = this.current();
    if (!job) return '';
    return 'Still ' + job.doing(job.done, job.total) + ': ' + action + ' when that is done, so that no frame is ' +
      'half made' + (job.cancel ? ', or press Cancel to stop it.' : '.');
  }
}
