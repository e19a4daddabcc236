// Numbers in the page's sentences: "1 frame", "3 frames", "2.5" megabytes.

export const plural = (n, one, many) => n + ' ' + (n === 1 ? one : many);
export const megabytes = (bytes) => (bytes / (1024 * 1024)).toLocaleString('en',
  bytes < 1024 * 1024 ? { maximumSignificantDigits: 2 } : { maximumFractionDigits: 1 });
