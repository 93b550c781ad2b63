// Where a finger goes for each control the browser tests touch, on the page's 1280 x 720
// canvas, with the name of the widget the game's hit test finds there. The page answers
// for itself when it can (Module.kerbside.place, the centre of the widget its own hit
// test would press); otherwise these are the desktop program's places at the same size
// (the canvas is laid out by fractions of its size, so the two agree).
// places.test.mjs taps each in the desktop program, in the order the touch test does,
// and checks it presses the widget named here: a change to the layout in content/
// fails there first.
export const places = {
  '#playButton': { at: [640, 295], presses: 'Play' },
  '#highGraphics': { at: [998, 374], presses: 'High' },
  '#graphicsBack': { at: [77, 50], presses: 'Back' },
  '#lessonsButton': { at: [250, 526], presses: 'Lessons' },
  '#level0': { at: [122, 178], presses: '0' },
  '#nextButtonInRuleDefine': { at: [640, 662], presses: 'StartLesson' },
  '#engineButton': { at: [359, 668], presses: 'EngineButton' },
  '#beltButton': { at: [453, 668], presses: 'SeatBeltButton' },
  '#Gas1': { at: [1178, 576], holds: 'Gas1' },
  '#steeringWheel': { at: [179, 472], holds: 'Steering1' },
};

// The touch test's way from the menu to lesson 0 (the first play asks for the picture
// quality once), and the lesson's controls.
export const toLesson = ['#playButton', '#highGraphics', '#graphicsBack', '#lessonsButton', '#level0'];
export const startLesson = '#nextButtonInRuleDefine';
export const lessonControls = ['#engineButton', '#beltButton'];

// The place of a control in page coordinates: the page's own answer, in canvas pixels,
// or the table's, scaled from 1280 x 720 to the canvas shown.
export async function placeOf(page, name) {
  const box = await page.locator('canvas').first().boundingBox();
  if (!box) throw new Error('the page has no visible canvas');
  const answered = await page.evaluate((id) => {
    const api = globalThis.Module?.kerbside;
    return typeof api?.place === 'function' ? api.place(id) : null;
  }, name);
  if (answered) return { x: box.x + answered.x, y: box.y + answered.y };
  const known = places[name];
  if (!known) throw new Error(`no place known for ${name}: add it to tests/web/support/places.mjs`);
  return { x: box.x + (known.at[0] * box.width) / 1280, y: box.y + (known.at[1] * box.height) / 720 };
}
