"""Writes content/scenes/island-2.json and content/terrain/island-2.json (run from the source tree).

The start points, zones and figures stand on the terrain this same script shapes, so the scene
and its heightmap come from one place and cannot drift apart. Run it again after any change here;
its output is deterministic, byte for byte.
"""
import json
import math

# The heightmap: GRID x GRID samples, SPACING metres apart, covering WORLD_SIZE metres from ORIGIN
# on both axes; a sample of 1 stands MAX_HEIGHT metres high.
GRID = 97
WORLD_SIZE = 192.0
MAX_HEIGHT = 20.0
ORIGIN = -96.0
SPACING = 2.0

# The scene format the game reads (SceneBuilder::kSceneFormat).
SCENE_FORMAT = 1


def bump(x, z, centre_x, centre_z, height, spread):
    """A round hill (or, with a negative height, a hollow) centred on the point."""
    return height * math.exp(-((x - centre_x) ** 2 + (z - centre_z) ** 2) / (2 * spread ** 2))


def shape_height(x, z):
    """The island's shape at a point, as a heightmap sample from 0 (sea level) to 1."""
    dome = max(0.0, 1 - (math.hypot(x, z) / 86.0) ** 2) * 0.19  # the beach is at its rim
    camp = bump(x, z, -40, -30, 0.09, 14)      # the master's camp on its hill
    village = bump(x, z, 0, 22, -0.02, 16)     # the tribe's village in a hollow
    dock = bump(x, z, 70, -10, -0.08, 12)      # the boat base sinks to the water
    return max(0.0, min(1.0, dome + camp + village + dock))


HEIGHTS = [[round(shape_height(ORIGIN + column * SPACING, ORIGIN + row * SPACING), 4)
            for column in range(GRID)] for row in range(GRID)]


def write_terrain():
    with open('content/terrain/island-2.json', 'w') as f:
        f.write('{"columns": %d, "rows": %d, "heights": [\n' % (GRID, GRID))
        f.write(',\n'.join(', '.join(str(sample) for sample in row) for row in HEIGHTS))
        f.write(']}\n')


def ground_height(x, z):
    """The terrain's height at a point, on the same two triangles per cell the game's terrain
    collider uses, so that what stands on it stands on the ground."""
    fx = (x - ORIGIN) / SPACING
    fz = (z - ORIGIN) / SPACING
    i = min(int(fx), GRID - 2)
    j = min(int(fz), GRID - 2)
    u = fx - i
    v = fz - j
    h00, h10 = HEIGHTS[j][i], HEIGHTS[j][i + 1]
    h01, h11 = HEIGHTS[j + 1][i], HEIGHTS[j + 1][i + 1]
    if u + v <= 1:
        h = h00 + u * (h10 - h00) + v * (h01 - h00)
    else:
        h = h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11)
    return round(h * MAX_HEIGHT, 3)


def on_ground(x, z, up=0.0):
    """The position [x, y, z] `up` metres above the ground at x, z."""
    return [x, round(ground_height(x, z) + up, 3), z]


# --- small builders of scene objects ---

def text(words):
    return {"type": "Text", "text": words}


def zone(name, x, z, size, components, children=None, up=1.0):
    """A trigger box on the ground with the components that react to the player entering it."""
    trigger = {"type": "BoxCollider", "isTrigger": True, "size": size}
    zone_object = {"name": name, "position": on_ground(x, z, up),
                   "components": [trigger] + components}
    if children:
        zone_object["children"] = children
    return zone_object


def marker(name, x, z, label, icon, active=False):
    """A place the navigation overlay points at while it is on."""
    return {"name": name, "active": active, "position": on_ground(x, z, 1),
            "components": [{"type": "NavigationMarker", "m_Label": label, "m_Icon": icon}]}


def trigger_handler(trigger_id, enable, disable):
    return {"type": "TriggerHandler", "triggerID": trigger_id, "ObjectToEnalbe": enable,
            "ObjectToDisable": disable}


def renderer_mesh(mesh):
    """A model drawn in its own colours."""
    return {"type": "Renderer", "mesh": mesh}


def renderer(color, mesh=None):
    if mesh:
        return {"type": "Renderer", "mesh": mesh, "color": color}
    return {"type": "Renderer", "color": color}


def camera(position, yaw):
    """A staged scene's own camera, tagged as the one the world is drawn from while it is on."""
    return {"name": "Camera", "tag": "WorldCamera", "position": position, "rotation": [10, yaw, 0],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 300}]}


def typed_text(name):
    """An empty text that a typed dialogue or caption fills letter by letter."""
    return {"name": name, "components": [text("")]}


def printer():
    """A dialogue's text panel, off until its first page is typed."""
    return {"name": "Printer", "active": False, "components": [{"type": "Image", "sprite": 120}],
            "children": [typed_text("Text")]}


# --- the steps of the island: each one's start point, and the zones that move the chain on ---

# (x, z, heading) of the player's start point at each step.
STARTS = [(0, 70, 180), (0, 66, 180), (0, 30, 180), (-4, 34, 180), (-10, 10, 300), (-28, -20, 90),
          (56, -6, 270), (30, -40, 90), (56, -2, 270), (20, 0, 90)]


def steps():
    def start_point(x, z, heading):
        return {"name": "StartPoint", "position": on_ground(x, z), "rotation": [0, heading, 0]}

    levels = [{"name": "Step%d" % step, "active": False, "children": [start_point(x, z, heading)]}
              for step, (x, z, heading) in enumerate(STARTS)]
    # Step 2: the weapon workshop in the village moves the chain on to the leather clothes.
    levels[2]["children"].append(zone("CraftClothZone", -16, 30, [6, 3, 6], [
        {"type": "levelUpGrade", "ItemName": "isLeatherZoneVisited",
         "Message": "Craft leather cloth and wear it, tribe people will take you as one of them",
         "timeDelay": 1, "Typeindex": 3, "levelToUpdate": 3, "iconIndex": 2,
         "heading": "Craft Leather cloth", "totalComplete": 2,
         "objective_1": "wear Leather cloth to look like tribes and meet with master to get maps "
                        "to go home"},
        {"type": "NavigationMarker", "m_Label": "Tribe workshop", "m_Icon": 2}]))
    # Step 4: the master's camp on its hill: the warning at the foot of the stair, the camp's
    # rules, the meeting.
    levels[4]["children"] += [
        zone("CampWarning", -30, -24, [6, 3, 6],
             [trigger_handler(0, ["/Levels/Step4/CampStair"], ["/Levels/Step4/CampWarning/Sign"])],
             [{"name": "Sign", "components": [renderer([0.9, 0.8, 0.2, 1], mesh="sign")]}]),
        {"name": "CampStair", "active": False, "position": on_ground(-32, -27, 1), "components": [
            {"type": "BoxCollider", "size": [2, 0.3, 4]}, renderer([0.5, 0.35, 0.2, 1], mesh="camp-stair")]},
        zone("MasterBase", -40, -30, [24, 6, 20], [
            {"type": "MasterBaseTriger", "HumanMasterBase": ["/AIGroup/Master Camp/Master",
                                                             "/AIGroup/Master Camp/Camp Guard"]}]),
        zone("MasterMeet", -40, -32, [4, 3, 4],
             [trigger_handler(1, ["/MasterScene"],
                              ["/Indicators/MasterBase", "/Levels/Step4/MasterMeet/Ring"])],
             [{"name": "Ring", "components": [renderer([1, 0.8, 0.2, 0.6], mesh="ring")]}])]
    # Step 5: the boat base and its broken engine.
    levels[5]["children"].append(zone("BoatBaseZone", 64, -10, [8, 4, 8], [
        trigger_handler(2, ["/BoatEngineScene"], ["/Indicators/BoatBase"])]))
    # Step 6: the chase: caught in the colony, he runs to his stop point, or off the island by
    # the escape point.
    levels[6]["children"] += [
        zone("CatchMechanic", 30, -46, [6, 3, 6], [
            {"type": "CatchMachanic", "machanicAI": "/AIGroup/Mechanic Colony/Mechanic",
             "CutScene_2": "/MechanicChaseScene"}]),
        zone("MechanicStop", 44, -30, [3, 3, 3],
             [{"type": "MachnicnAITrigger", "triggerType": 0}]),
        zone("MechanicEscape", 60, -60, [3, 3, 3],
             [{"type": "MachnicnAITrigger", "triggerType": 1}])]
    # Step 7: the repair at the dock with the mechanic; step 9: the departure.
    levels[7]["children"].append(zone("DockRepair", 62, -8, [8, 4, 8], [
        trigger_handler(4, ["/BoatEngineScene"], ["/Indicators/Dock"])]))
    levels[9]["children"].append(zone("Departure", 68, -10, [8, 4, 10], [
        trigger_handler(5, ["/DepartureScene"], ["/Indicators/BoatHome"])]))
    return levels


# The talks after the chase sit in the mechanic's own second child: it comes on when he runs off
# and goes where he goes, so the player talks to him where he stops. The first time he is caught
# he talks it over; let go and caught again, he gives in at once (the short talk comes on during
# the first, and waits for the player to step away before it takes him).
MECHANIC = "/AIGroup/Mechanic Colony/Mechanic"


def talk_zone(name, enable, active=True):
    zone_object = {"name": name, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4], "center": [0, 1, 0]},
        trigger_handler(3, enable, ["/Indicators/Mechanic"])]}
    if not active:
        zone_object["active"] = False
    return zone_object


MECHANIC_TALK = {"name": "Talk", "override": True, "children": [
    talk_zone("First Talk", ["/MechanicDialogue", MECHANIC + "/Talk/Talk Again"]),
    talk_zone("Talk Again", ["/MechanicTalkScene", "/Indicators/Dock"], active=False)]}


def staged(name, camera_position, camera_yaw, children=None, components=None):
    """A cut scene: off until a zone or a step turns it on, seen through its own camera."""
    return {"name": name, "active": False, "components": components or [],
            "children": [camera(camera_position, camera_yaw)] + (children or [])}


def mechanic_talk_scene(name, story, cut_scene_id):
    """One of the two short talks with the mechanic, typed on a panel of its own."""
    panel = {"name": "Panel", "components": [
        {"type": "Canvas", "sortingOrder": 60}, {"type": "Image", "sprite": 120},
        {"type": "TalkWithMachanic", "txt": "/%s/Panel/Text" % name, "story": story,
         "textTimer": 0.04,
         "machanicAI": "/AIGroup/Mechanic Colony/Mechanic",
         "MachanicPlayerFollow": "/AIGroup/Mechanic Follower", "ParentObj": "/%s" % name,
         "cutSceneId": cut_scene_id}],
        "children": [typed_text("Text")]}
    return staged(name, on_ground(40, -34, 2), 30, [panel])


OBJECTIVE = "/Canvas/HUD/Game/Objective"

DIRECTOR = {
    "type": "ManagerIsland2", "Player": "/Player", "PLayerCamera": "/Player/LookRoot/WorldCamera",
    "Levels": ["/Levels/Step%d" % step for step in range(10)],
    "StartCameraAnimation": "/OpeningFlight",
    "AIGroup": "/AIGroup", "HUDNavigation": "/HUDNavigation", "mainCanvas": "/Canvas/HUD/Game",
    "PopUpMessage": "/PopUpCanvas/PopUp", "screenFader": "/Fader",
    "ObjectiveHeading": OBJECTIVE + "/Heading", "objectiveCurrentIcon": OBJECTIVE + "/Icon",
    "objectiveTxt": [OBJECTIVE + "/Line%d" % line for line in (1, 2, 3)],
    "objectiveImage": [70, 71, 72, 73, 74, 75, 76, 77],
    "ObjectiveCompleted": [OBJECTIVE + "/Done/Done%d" % i for i in range(8)],
    "ObjectiveRemaining": [OBJECTIVE + "/ToDo/ToDo%d" % i for i in range(8)],
    "masterBaseIndicator": "/Indicators/MasterBase", "BoatIndicator": "/Indicators/BoatBase",
    "BoatIndicatorGameComplete": "/Indicators/BoatHome",
    "machanicIndicator": "/Indicators/Mechanic",
    "machanicBoatIndicator": "/Indicators/Dock", "machanicAI": "/AIGroup/Mechanic Colony/Mechanic",
    "machanicfollower": "/AIGroup/Mechanic Follower"}

# What the whole leather set is, for the camp's disguise test.
LEATHER_SET = ["Head Equipment/Leather Helmet", "Torso Equipment/Leather Chestplate",
               "Legs Equipment/Leather Leggings", "Feet Equipment/Leather Boots"]


def guard(prefab, name, x, z, route, record_key, partner_key, ship_area=False, colony_id=None):
    """A tribe guard on its route (or standing watch) whose death is remembered under
    `record_key`; members of the master's colony carry its id and the camp's disguise test."""
    if route:
        behaviour = {"type": "AI", "override": True, "waypointGroup": route}
    else:
        behaviour = {"type": "AI", "override": True, "standWatch": True}
    components = [behaviour]
    if colony_id == 0:
        # The master is drawn as himself, not as the guard his prefab is.
        components.insert(0, {"type": "Renderer", "override": True, "mesh": "master"})
    death_record = {"type": "EntityDeathRecord"}
    if record_key:
        death_record.update({"objName": record_key, "otherObjName": partner_key,
                             "isOneTimeEnable": True, "isShipAreaGuard": ship_area})
    components.append(death_record)
    if colony_id is not None:
        death_record.update({"isMasterColonyMember": True, "masterColoneyMemberId": colony_id})
        # The camp takes a player in the whole leather set for one of its own.
        components.append(
            {"type": "EntityDetection", "isHuman": True, "m_DisguiseItems": LEATHER_SET})
    guard_object = {"prefab": prefab, "name": name, "position": on_ground(x, z),
                    "components": components}
    if colony_id == 0:
        guard_object["tag"] = "Master"
    return guard_object


# What the island gives: driftwood on the beach, the tribe's hides drying in the village (the
# leather set takes 11, the bow one more), stones, water and coconuts for the way.
# (name, item, amount, x, z)
SUPPLIES = [("Driftwood", "Wood", 10, 4, 62), ("Driftwood 2", "Wood", 12, -6, 58),
            ("Stones", "Stone", 13, 8, 56), ("Coconuts", "Coconut", 4, -2, 50),
            ("Drying Hides", "Leather", 8, -18, 34),
            ("Drying Hides 2", "Leather", 6, -12, 36), ("Water Jar", "Water Bottle", 3, -14, 30),
            ("Coconuts 2", "Coconut", 4, 36, -36), ("Water Jar 2", "Water Bottle", 2, 50, -6)]


def item_pickup(name, item, x, z, amount=None):
    pickup = {"type": "ItemPickup", "override": True, "m_ItemName": item}
    if amount is not None:
        pickup["m_Amount"] = amount
    return {"prefab": "item-pickup", "name": name, "position": on_ground(x, z, 0.3),
            "components": [pickup]}


def route(name, points):
    """A waypoint group: its children are the points, in order."""
    return {"name": name, "components": [{"type": "WaypointGroup"}],
            "children": [{"name": "P%d" % i, "position": on_ground(x, z)}
                         for i, (x, z) in enumerate(points)]}


def answer(label, dialogue, typewriter, code):
    """An answer button: it passes its branch code to the dialogue's SelectChoice."""
    return {"name": code + "BTN", "components": [
        {"type": "Button", "onClick": [
            {"target": dialogue, "component": typewriter, "op": "SelectChoice", "args": [code]}]},
        text(label)]}


# (page name, lines) of the talk with the master, in the order its branch codes number them.
MASTER_PAGES = [
    ("greeting", ["Stop there, stranger. You wear our leather, but not our face.",
                  "My guards saw your raft on the reef, and two of them never came home.",
                  "I am the master of this island. Why did you climb to my camp?"]),
    ("asked for help", ["Leave? The sea brought you here, and the sea keeps what it takes.",
                        "My people have lived here longer than any boat has lasted.",
                        "You took down my guards and wear our skins. Why should I help you?"]),
    ("arrest", ["You give orders to the master, in his own camp?",
                "No stranger speaks to me like that and walks away.",
                "Guards! Take this one down to the pit."]),
    ("the boat", ["A boat, then. There is one at the old dock on the east shore.",
                  "It belonged to the people who came before you. They never left.",
                  "I will show you the way, if you leave my people in peace.",
                  "Will you respect our island until you are gone?"]),
    ("the map", ["Good. Your words are better than your weapons.",
                 "Wait here. I keep the map of the island in my hut, I will bring it."]),
    ("sent away", ["Then you are no better than the sea that brought you.",
                   "Go down from my camp. Come back when your word is worth something."]),
    ("map handed over", ["Here is the map. The dock and the boat base are on the east shore.",
                         "That boat has not sailed for many seasons. "
                         "Its engine may need skilled hands.",
                         "Take it and go in peace. Harm none of my people on your way."]),
    ("not now", ["Nothing? Nobody climbs my stair for nothing.",
                 "Leave my camp, stranger, and think about what you want from me.",
                 "When you know it, come back and ask."])]


def story_pages(pages):
    return [{"name": name, "story": lines} for name, lines in pages]


def typed_dialogue(talk, typewriter, answer_groups):
    """A typed dialogue's panel: its typewriter, the printer and the groups of answers, each a
    (name, [(label, branch code), ...]) that the typewriter shows when the talk offers it."""
    groups = [{"name": group, "active": False,
               "children": [answer(label, talk, typewriter["type"], code)
                             for label, code in answers]}
              for group, answers in answer_groups]
    return {"name": "Dialogue", "components": [{"type": "Canvas", "sortingOrder": 60}, typewriter],
            "children": [printer()] + groups}


def master_dialogue():
    talk = "/MasterScene/Dialogue"
    typewriter = {
        "type": "TyperWriter", "txt": talk + "/Printer/Text",
        "storyStrings": story_pages(MASTER_PAGES),
        "masterAnimator": ["/MasterScene/MasterFigure", "/MasterScene/MasterFigure"],
        "Player": "/MasterScene/PlayerFigure",
        "choiceToEnable": [talk + "/Answers0", talk + "/Answers1", talk + "/Answers2"],
        "TextPrinterObj": talk + "/Printer", "PlayerMap": "/MasterScene/Map",
        "ParentObjToDisable": "/MasterScene", "masterMeetIndicator": "/Levels/Step4/MasterMeet",
        "masterBaseIndicator": "/Indicators/MasterBase", "textTimer": 0.05}
    return typed_dialogue(talk, typewriter, [
        ("Answers0", [("I need your help to leave the island", "A"),
                      ("I am looking for a boat", "B"),
                      ("Nothing, I am leaving", "C")]),
        ("Answers1", [("Because I say so, old man", "AA"), ("I only want to go home", "AB")]),
        ("Answers2", [("I will respect it", "ABA"), ("I promise nothing", "ABB")])])


MECHANIC_PAGES = [
    ("caught", ["Stop, stop! Don't hurt me, I am only the tribe's mechanic.",
                "I keep their boats and their old engines running. I am no warrior.",
                "You are not one of them, are you? What do you want from me?"]),
    ("runs", ["Your boat? Shouting at me will not fix anything!",
              "Catch me first, if you can!"]),
    ("follows", ["The old boat at the dock? I know that engine well.",
                 "Take me off this island too, and I will make it run again.",
                 "Lead the way to the dock. I will bring my tools."])]


def mechanic_dialogue():
    talk = "/MechanicDialogue/Dialogue"
    typewriter = {
        "type": "MechanicTypeWrite", "txt": talk + "/Printer/Text",
        "storyStrings": story_pages(MECHANIC_PAGES),
        "choiceToEnable": [talk + "/Answers"], "TextPrinterObj": talk + "/Printer",
        "ParentObjToDisable": "/MechanicDialogue", "textTimer": 0.05,
        "machanicAI": "/AIGroup/Mechanic Colony/Mechanic",
        "MachanicPlayerFollow": "/AIGroup/Mechanic Follower",
        "machanicBoatIndicator": "/Indicators/Dock"}
    dialogue = typed_dialogue(talk, typewriter, [
        ("Answers", [("Fix my boat, now!", "A"), ("Help me fix the boat, please", "B"),
                     ("Attack him", "C"), ("Offer him a way home too", "D")])])
    return {"name": "MechanicDialogue", "active": False, "components": [],
            "children": [camera(on_ground(40, -34, 2), 30), dialogue]}


# The closing scene: the repaired boat leaves the dock with the player and the mechanic on board
# and sails out to sea, its camera following; the departure zone fades it out and shows the
# complete panel. The boat is the one at the dock (/World/Boat); the route runs off the terrain,
# on the water line. The player's own body leaves the dock as the boat casts off (its figure is
# aboard), after a scripted walk onto the dock has had time to end.
BOAT = on_ground(70, -10, 0.6)
WATER = BOAT[1]
DECK = round(WATER + 0.6, 3)
SAIL_ROUTE = [(78, -14), (96, -24), (122, -36), (150, -48)]


def figure(name, x, z, color, mesh):
    """A figure standing on the boat's deck."""
    return {"name": name, "position": [x, round(DECK + 0.9, 3), z], "scale": [0.7, 0.9, 0.7],
            "components": [renderer(color, mesh=mesh)]}


def departure_scene():
    engine_object = {
        "name": "Boat Engine", "position": [BOAT[0], round(DECK + 0.2, 3), BOAT[2] - 3.2],
        "scale": [0.6, 0.6, 0.5],
        "components": [renderer([0.2, 0.2, 0.22, 1], mesh="boat-engine"),
                       {"type": "AudioSource", "clip": "boat-engine", "loop": True,
                        "playOnAwake": True, "spatialBlend": 1, "minDistance": 3}]}
    homeward = {"name": "Homeward", "components": [
        {"type": "BoatTypeWrite", "txt": "/DepartureScene/Caption/Homeward/Text", "textTimer": 0.05,
         "story": ["The engine holds, and the dock falls behind.",
                   "With the mechanic at the stern, the boat heads for home."]}],
        "children": [typed_text("Text")]}
    caption = {"name": "Caption", "components": [{"type": "Canvas", "sortingOrder": 60}],
               "children": [homeward]}
    sailing = {
        "type": "BoatSailing", "boat": "/World/Boat",
        "route": ["/DepartureScene/Route/P%d" % i for i in range(len(SAIL_ROUTE))],
        "goAboard": ["/Player"],
        "riders": ["/DepartureScene/Player Figure", "/DepartureScene/Mechanic Figure",
                   "/DepartureScene/Boat Engine"],
        "followCamera": "/DepartureScene/Camera", "speed": 5, "acceleration": 1, "turnSpeed": 40,
        "castOffDelay": 2, "cameraLag": 1.5}
    return staged("DepartureScene", [83.4, round(WATER + 4, 3), -6], -105, [
        figure("Player Figure", BOAT[0], BOAT[2] - 0.8, [0.2, 0.4, 0.8, 1], "castaway"),
        figure("Mechanic Figure", BOAT[0], BOAT[2] - 2.2, [0.9, 0.5, 0.1, 1], "mechanic"),
        engine_object,
        {"name": "Route", "children": [{"name": "P%d" % i, "position": [x, WATER, z]}
                                       for i, (x, z) in enumerate(SAIL_ROUTE)]},
        caption], [sailing])


def solid(name, x, z, up, size, color, mesh):
    """A box standing on the ground that the player bumps into, drawn as `mesh`."""
    return {"name": name, "position": on_ground(x, z, up),
            "components": [{"type": "BoxCollider", "size": size}, renderer(color, mesh=mesh)]}


def world():
    huts = [solid("Village Hut %d" % i, x, z, 1.5, [4, 3, 4], [0.55, 0.4, 0.25, 1], "village-hut")
            for i, (x, z) in enumerate([(-8, 16), (10, 14), (12, 30), (-14, 24)])]
    fences = [solid("Master Camp Fence %d" % i, x, z, 1, [1, 2, 10], [0.45, 0.3, 0.2, 1], "fence")
              for i, (x, z) in enumerate([(-52, -30), (-28, -30)])]
    return {"name": "World", "children": huts + fences + [
        solid("Boat", 70, -10, 0.6, [2.5, 1.2, 6], [0.9, 0.9, 0.95, 1], "boat"),
        solid("Dock", 62, -8, 0.3, [6, 0.4, 3], [0.5, 0.35, 0.2, 1], "dock"),
        {"name": "Supplies", "children": [item_pickup(name, item, x, z, amount)
                                          for name, item, amount, x, z in SUPPLIES]}]}


def ai_group():
    mechanic = {"prefab": "mechanic", "name": "Mechanic", "active": False, "tag": "Machnic",
                "position": on_ground(30, -50),
                "components": [{"type": "AI", "override": True, "waypointGroup": "/Mechanic Route",
                                "patrolOnce": True}],
                "children": [MECHANIC_TALK]}
    follower = {"prefab": "mechanic", "name": "Mechanic Follower", "active": False,
                "position": on_ground(56, -6),
                "components": [{"type": "AI", "override": True, "followPlayer": True}]}
    return {"name": "AIGroup", "children": [
        guard("tribe-guard-bow", "Guard A", -10, 18, "/Guard Route A", "GuardA", "GuardB"),
        guard("tribe-guard-spear", "Guard B", 12, 18, "/Guard Route B", "GuardB", "GuardA"),
        guard("tribe-guard-spear", "Ship Area Guard", 58, -16, None, "ShipAreaGuard", "GuardA",
              ship_area=True),
        {"name": "Master Camp", "children": [
            guard("tribe-guard-spear", "Master", -40, -34, None, None, None, colony_id=0),
            guard("tribe-guard-bow", "Camp Guard", -36, -26, None, None, None, colony_id=1)]},
        {"name": "Mechanic Colony", "children": [mechanic]},
        follower]}


OIL_CANS = [(28, -46), (-20, -50), (40, 30), (-50, 10), (10, -70), (50, 50)]


def master_scene():
    walk = {"name": "Walking", "length": 23, "tracks": [
        {"target": "/MasterScene/MasterFigure",
         "position": [[0] + on_ground(-40, -34, 1), [23] + on_ground(-44, -38, 1)]}]}
    master = {"name": "MasterFigure", "position": on_ground(-40, -34, 1), "components": [
        renderer([0.6, 0.2, 0.2, 1], mesh="master"),
        {"type": "Animator", "enabled": False,
         "states": [walk, {"name": "StandIdle", "length": 1}]}]}
    player = {"name": "PlayerFigure", "position": on_ground(-38, -33, 1),
              "components": [{"type": "Animator", "states": [{"name": "StandIdle", "length": 1}]}]}
    island_map = {"name": "Map", "active": False, "components": [
        {"type": "Canvas", "sortingOrder": 61}, {"type": "Image", "sprite": 121}]}
    return staged("MasterScene", on_ground(-38, -36, 2), 300,
                  [master_dialogue(), master, player, island_map])


def boat_engine_scene():
    caption = {"name": "Caption", "components": [
        {"type": "Canvas", "sortingOrder": 60},
        {"type": "BoatTypeWrite", "txt": "/BoatEngineScene/Caption/Text", "textTimer": 0.05,
         "story": ["The boat is here, but its motor engine will not start.",
                   "Someone who knows engines has to look at it."]}],
        "children": [typed_text("Text")]}
    return staged("BoatEngineScene", on_ground(66, -14, 2), 300, [caption])


def opening_flight():
    """The camera's flight onto the beach at the first step; its last key is the start point."""
    flight = {"name": "Flight", "length": 10,
              "tracks": [{"target": "/OpeningFlight",
                          "position": [[0, 50, 40, 110], [5, 30, 20, 85],
                                       [10] + on_ground(0, 70, 1.7)],
                          "rotation": [[0, 25, 180, 0], [10, 0, 180, 0]]}],
              "events": [{"time": 10, "target": "/OpeningFlight", "component": "cameraAnimator",
                          "op": "OnAnimationComplete"}]}
    return {"name": "OpeningFlight", "active": False, "tag": "WorldCamera", "components": [
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400},
        {"type": "cameraAnimator", "island_2": True},
        {"type": "Animator", "defaultState": "Flight", "states": [flight]}],
        "children": [{"name": "Cockpit", "components": [renderer_mesh("cockpit")]}]}


def hud_canvas():
    def image(name, sprite, active=True):
        shown = {"name": name, "components": [{"type": "Image", "sprite": sprite}]}
        if active:
            return shown
        return {"name": name, "active": False, "components": shown["components"]}

    objective = {"name": "Objective", "children": [
        image("Icon", 70), typed_text("Heading"),
        typed_text("Line1"), typed_text("Line2"), typed_text("Line3"),
        {"name": "Done", "children": [image("Done%d" % i, 91, active=False) for i in range(8)]},
        {"name": "ToDo", "children": [image("ToDo%d" % i, 92) for i in range(8)]}]}
    home = {"name": "HomeBTN", "components": [
        {"type": "Button", "onClick": [{"target": "/SampleScript", "component": "SampleScript",
                                        "op": "OnSceneSwitch", "args": ["main-menu"]}]},
        text("Home")]}
    # The player's own body is hidden whenever the HUD is: a staged scene has its own figures.
    game = {"name": "Game", "components": [
        {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
        {"type": "UICharacter", "character": "/Player/Body"}], "children": [objective]}
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "HUD", "children": [
            {"name": "IslandLabel", "components": [text("Island 2")]}, home, game]}]}


def popup_canvas():
    popup = "/PopUpCanvas/PopUp"
    handler = {"type": "PopUpHandler", "MainImage": popup + "/Picture",
               "MessageTxt": popup + "/Message", "ContinueButton": popup + "/ContinueBTN",
               "sprite": [110, 111, 112, 113, 114, 115, 116, 117]}
    close = {"type": "Button", "onClick": [
        {"target": popup, "component": "Object", "op": "SwitchOn", "args": [False]}]}
    components = [{"type": "Canvas", "sortingOrder": 50}]
    return {"name": "PopUpCanvas", "components": components, "children": [
        {"name": "PopUp", "active": False,
         "components": [{"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": True}, handler],
         "children": [{"name": "Picture", "components": [{"type": "Image", "sprite": 110}]},
                      typed_text("Message"),
                      {"name": "ContinueBTN", "components": [close, text("Continue")]}]}]}


def fader():
    """The screen fader: a full-screen cover whose alpha the two states drive."""
    def fade(name, keys):
        return {"name": name, "length": 1, "fields": [
            {"target": "/Fader/Cover", "component": "CanvasGroup", "field": "alpha", "keys": keys}]}

    cover = {"name": "Cover", "components": [
        {"type": "Image", "color": [0, 0, 0, 1]},
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}]}
    return {"name": "Fader", "components": [
        {"type": "Canvas", "sortingOrder": 100},
        {"type": "Animator", "states": [fade("FaderBlack", [[0, 0], [1, 1]]),
                                        fade("FaderWhite", [[0, 1], [1, 0]])]}],
        "children": [cover]}


def scene_objects():
    return [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Terrain", "position": [ORIGIN, 0.0, ORIGIN],
         "components": [{"type": "Terrain", "heightmap": "island-2",
                         "size": [WORLD_SIZE, MAX_HEIGHT, WORLD_SIZE]}]},
        {"name": "ManagerIsland2", "components": [DIRECTOR]},
        {"name": "SceneLoader", "components": [
            {"type": "SceneLoader", "Environment": "island-2-environment",
             "assetBundle": "island-2-asset-bundle"}]},
        {"name": "SampleScript", "components": [{"type": "SampleScript"}]},
        {"name": "Levels", "children": steps()},
        world(),
        {"name": "Indicators", "children": [
            marker("MasterBase", -40, -30, "Master camp", 3),
            marker("BoatBase", 66, -10, "Boat base", 4),
            marker("BoatHome", 70, -10, "Boat", 7), marker("Mechanic", 30, -46, "Mechanic", 5),
            marker("Dock", 62, -8, "Dock", 6)]},
        route("Guard Route A", [(-10, 18), (-20, 30), (-6, 40)]),
        route("Guard Route B", [(12, 18), (22, 30), (8, 40)]),
        # From his colony to the stop point, where he waits to be caught.
        route("Mechanic Route", [(36, -42), (44, -30)]),
        ai_group(),
        # The hunters' camp up the north-west beach: its hunters are about only while the player is in
        # it, the wave controller sends them after him one at a time, and the pigs the hunters keep stand in
        # their stalls again whenever the camp comes back.
        {"name":"Hunters Camp","components":[{"type":"BoxCollider","isTrigger":True,"size":[24,8,20],"center":on_ground(-45,55,1)},
          {"type":"AITriggerManager","Name":"Hunters Camp"}],"children":[{"name":"Hunters","active":False,"children":[
          {"prefab":"wave-hunter","name":"Hunter 1","position":on_ground(-48,60)},{"prefab":"wave-hunter","name":"Hunter 2","position":on_ground(-40,62)},
          {"name":"Pig Pen","components":[{"type":"CannibalResetter","m_CannibalPrefab":"wild-boar",
            "m_SpawnPoints":["/Hunters Camp/Hunters/Pen/Stall 0","/Hunters Camp/Hunters/Pen/Stall 1"],"m_Container":"/Hunters Camp/Hunters/Pig Pen"}]},
          # the camp's runners charge at a stranger they see, shouting
          {"name":"Runners","position":on_ground(-50,58),"components":[{"type":"AIGroup","m_Prefabs":["tribe-runner"],"m_MaxCount":2,"m_SpawnMode":2,"m_GroupRadius":3}]},
          {"name":"Pen","children":[{"name":"Stall 0","position":on_ground(-53,61),"rotation":[0,150,0]},{"name":"Stall 1","position":on_ground(-51,63),"rotation":[0,60,0]}]}]}]},
        {"name":"Waves","components":[{"type":"WaveController","enemy":["/Hunters Camp/Hunters/Hunter 1","/Hunters Camp/Hunters/Hunter 2"]}]},
        # goats graze the south-west shore, about only when the player comes near
        {"name":"Goat Pasture","position":on_ground(-50,-55),"components":[{"type":"AIDistanceManager","distance":20}],"children":[
          {"name":"Goats","components":[{"type":"AIGroup","m_Prefabs":["wild-deer"],"m_MaxCount":2,"m_SpawnMode":2,"m_GroupRadius":5}]}]},
        # deep water all along the north shore, past the beach
        {"name":"Deep Water","position":[0,1,91],"components":[{"type":"BoxCollider","isTrigger":True,"size":[192,6,10]},
          {"type":"waterDemage","m_DamagePerSecond":[3,5],"bubbleEffact":"/Deep Water/Bubbles","Water":"/Deep Water/Ambience",
           "gurgur":"/Deep Water/Gurgle","underwaterFogColor":[0.1,0.3,0.4,1]}],"children":[
          {"name":"Bubbles","active":False,"components":[{"type":"ParticleSystem","emissionRate":6,"maxParticles":200,"startLifetime":2,"playOnAwake":False}]},
          {"name":"Ambience","components":[{"type":"AudioSource","enabled":False,"loop":True,"playOnAwake":True,"clip":"underwater"}]},
          {"name":"Gurgle","components":[{"type":"AudioSource","enabled":False,"loop":True,"playOnAwake":True,"clip":"gurgle"}]}]},
        # the first walk towards it warns the player, once
        {"name":"Deep Water Warning","position":[0,1,83],"components":[{"type":"BoxCollider","isTrigger":True,"size":[192,6,4]},
          {"type":"MessagePopUp","ItemName":"DeepWaterWarning","timeDelay":0,"Typeindex":1,
           "Message":"The sea is deep beyond this beach. Swimming out there hurts you, so stay close to the shore."}]},
        # where a revive without a sleeping place puts the player: the landing beach and the village
        {"name":"Spawn Point Beach","tag":"Spawn Point","position":on_ground(2,64)},
        {"name":"Spawn Point Village","tag":"Spawn Point","position":on_ground(20,40)},
        {"name": "OilCans", "children": [item_pickup("Oil Can %d" % i, "Oil Cans", x, z)
                                         for i, (x, z) in enumerate(OIL_CANS)]},
        master_scene(),
        mechanic_dialogue(),
        boat_engine_scene(),
        departure_scene(),
        mechanic_talk_scene("MechanicChaseScene", [
            "Who are you? You are not one of the tribe!",
            "I fix their boats, I will not fix yours. Catch me if you can!"], 1),
        mechanic_talk_scene("MechanicTalkScene", [
            "All right, all right, you caught me.",
            "Show me the boat, I will get its engine running again."], 2),
        opening_flight(),
        {"prefab": "player", "position": on_ground(0, 70)},
        {"prefab": "hud"},
        hud_canvas(),
        {"name": "HUDNavigation", "components": [
            {"type": "Canvas", "sortingOrder": 5},
            {"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False},
            {"type": "NavigationOverlay", "m_Player": "/Player"}]},
        popup_canvas(),
        fader(),
    ]


def write_scene():
    scene = {"format": SCENE_FORMAT,
             "settings": {"navigation": {"agentRadius": 0.5, "agentHeight": 2.0, "agentClimb": 0.4,
                                         "agentSlope": 45}},
             "objects": scene_objects()}
    with open('content/scenes/island-2.json', 'w') as f:
        json.dump(scene, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    write_terrain()
    write_scene()
