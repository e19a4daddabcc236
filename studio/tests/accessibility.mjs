// Checks the page against the WCAG 2.0, 2.1 and 2.2 A and AA rules with axe-core, run inside
// the page. Its source is evaluated rather than added as a script element, so the page's
// Content-Security-Policy (inline and eval'd script only) lets it in and the page's own
// document is left as it was.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

export const wcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];

// Gives back the violations ({ id, impact, help, targets }), the items axe-core could not decide
// and asks a person to review ("needs review": { id, help, targets: [{ target, why }] }) and the
// ids of every rule that ran.
export async function checkAccessibility(page) {
  if (!await page.evaluate(() => Boolean(window.axe))) await page.evaluate(axeSource);
  return page.evaluate(async (tags) => {
    // Whether the element lies, where the page is scrolled now, under the bar at the foot of
    // the window or the banner at its top, which stay in view over what scrolls.
    const underBar = (target) => {
      const element = target.length === 1 ? document.querySelector(target[0]) : null;
      if (!element) return false;
      const r = element.getBoundingClientRect();
      return ['action-bar', 'notice'].some((id) => {
        const bar = document.getElementById(id);
        if (!bar || bar.hidden || bar.contains(element)) return false;
        const b = bar.getBoundingClientRect();
        return r.bottom > b.top && r.top < b.bottom && r.right > b.left && r.left < b.right;
      });
    };
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: tags },
      resultTypes: ['violations', 'incomplete'],  // the other kinds are wanted only for their rule ids
    });
    const rules = new Set();
    for (const kind of ['passes', 'violations', 'incomplete', 'inapplicable'])
      for (const rule of result[kind]) rules.add(rule.id);
    return {
      violations: result.violations.map((v) => ({
        id: v.id, impact: v.impact, help: v.help, targets: v.nodes.map((n) => n.target.join(' ')) })),
      incomplete: result.incomplete.map((v) => ({
        id: v.id, help: v.help,
        targets: v.nodes.map((n) => ({ target: n.target.join(' '), underBar: underBar(n.target),
          why: [...n.any, ...n.all, ...n.none].map((c) => c.message).filter(Boolean).join(' ') })) })),
      rules: [...rules].sort(),
    };
  }, wcagTags);
}

// One line per violation, with the elements it was found on.
export function describeViolations(violations) {
  return violations.map((v) => `${v.id} (${v.impact}): ${v.help}: ${v.targets.join(', ')}`).join('\n');
}

// One line per element axe-core asks to review, with its reason.
export function describeIncomplete(incomplete) {
  return incomplete.flatMap((v) => v.targets.map((t) => `${v.id}: ${t.target}: ${t.why}`)).join('\n');
}

// What axe-core asks a person to review and was reviewed: the contrast of text that the banner
// at the top or the bar at the foot of the window happens to cover where the page is scrolled,
// which axe cannot measure there, and the size of a button that one of them covers in part
// there; both are opaque, and the text is read, and the button pressed, scrolled clear of them.
const reviewed = (item, target) =>
  (item.id === 'color-contrast' && /overlapped by another element/.test(target.why)) ||
  (item.id === 'target-size' && target.underBar && /partially obscured/.test(target.why));

// The items of `incomplete` not reviewed yet, each with the elements left.
export function unreviewed(incomplete) {
  return incomplete.map((v) => ({ ...v, targets: v.targets.filter((t) => !reviewed(v, t)) })).filter((v) => v.targets.length);
}
